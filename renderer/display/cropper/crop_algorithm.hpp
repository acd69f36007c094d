#pragma once

#include <boost/container/flat_map.hpp>
#include <boost/container/small_vector.hpp>

#include "display/cropper/key_matcher.hpp"

#include <QChar>
#include <QString>
#include <QStringView>

#include <functional>

// Shortens a label until it fits a pixel width, in three passes that each
// stop at the first text that fits: abbreviations from the cropper's table
// (longest full texts first, one replacement at a time), word compaction
// (words joined and capitalised, repeated letters, inner lower-case vowels
// and word tails removed) and cutting characters off the end. Nothing is
// appended; a text of which not even one character fits becomes empty.
// Lengths are UTF-16 code units.
namespace vq::odr::renderer {

// What the crop needs of a font's metrics; the cropper's are a font's
// QFontMetricsF. Advances are never negative (fonts store them unsigned), so
// a sum of them that has passed a width stays past it. A font's advances
// are multiples of 1/64 pixel, so their sums come out the same in any order.
class CropMetrics {
public:
    virtual ~CropMetrics() = default;
    virtual qreal horizontalAdvance(QChar character) const = 0;
    virtual qreal leftBearing(QChar character) const = 0;
    virtual qreal rightBearing(QChar character) const = 0;
    virtual qreal averageCharWidth() const = 0;
    // The laid-out width of the whole text.
    virtual qreal boundingWidth(const QString& text) const = 0;
};

// Orders longer strings first, strings of one length ignoring case.
struct longerFirstStringLess {
    bool operator()(QStringView a, QStringView b) const
    {
        return a.size() != b.size() ? a.size() > b.size() : a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

struct caseInsensitiveLess {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

using AbbreviationTable = boost::container::flat_map<QString, QString, longerFirstStringLess>;

// The rows whose full texts have one length: the rows by full text, and a
// matcher that finds any of those texts ignoring case (its key indices are
// the rows' indices).
struct AbbreviationGroup {
    KeyMatcher keys;
    boost::container::flat_map<QString, QString, caseInsensitiveLess> abbreviations;
};

// The alphabet of all the table's keys and the groups, longest keys first.
struct AbbreviationGroups {
    KeyAlphabet alphabet;
    boost::container::flat_map<int, AbbreviationGroup, std::greater<>> byLength;
};
using WordList = boost::container::small_vector<QString, 16>;

AbbreviationGroups groupAbbreviationsByLength(const AbbreviationTable& table);

// True when the text (never empty) is strictly narrower than `width` and no
// longer than maxCutLength.
bool fitsWidth(const CropMetrics& metrics, const QString& text, double width);
QString abbreviateToWidth(const QString& text, const CropMetrics& metrics, const AbbreviationGroups& groups,
                          double width);
QString compactToWidth(const QString& text, const CropMetrics& metrics, double width);
// The longest start of the text (never empty) shorter than it and no longer
// than maxCutLength that fits, or an empty text. No label of the screen (1,280
// pixels wide) shows more characters: a longer text never fits, so that
// neither the crop nor the label lays out more than this.
inline constexpr qsizetype maxCutLength = 512;
QString cutToWidth(QString text, const CropMetrics& metrics, double width);
// The most characters of a text that abbreviateToWidth reads: a longer text
// is cropped as its start, so that what a host sends costs the crop no more
// than this. Sixteen longest cuts: the table shortens no full text more than
// eleven times, so a text that abbreviates into a label is read whole.
inline constexpr qsizetype maxCropLength = 16 * maxCutLength;

QString joinWords(const WordList& words);
void collapseRepeatedCharacters(QString& word);
void removeInnerVowels(QString& word);

}  // namespace vq::odr::renderer
