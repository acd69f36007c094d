#pragma once

#include <boost/container/flat_map.hpp>
#include <boost/container/small_vector.hpp>

#include "display/cropper/key_matcher.hpp"

#include <QChar>
#include <QFontMetricsF>
#include <QString>
#include <QStringView>

#include <array>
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

// The advances and bearings of the Latin-1 characters and the average width
// are kept once asked for: asking the font costs far more than the crop's
// own work on a character. One thread.
class FontCropMetrics final : public CropMetrics {
public:
    explicit FontCropMetrics(const QFontMetricsF& metrics) : metrics_(metrics)
    {
        for (auto* kept : {&latin1Advances_, &latin1LeftBearings_, &latin1RightBearings_}) {
            kept->fill(unknown);
        }
    }

    qreal horizontalAdvance(QChar character) const override
    {
        return kept(latin1Advances_, character, [this](QChar each) { return metrics_.horizontalAdvance(each); });
    }
    qreal leftBearing(QChar character) const override
    {
        return kept(latin1LeftBearings_, character, [this](QChar each) { return metrics_.leftBearing(each); });
    }
    qreal rightBearing(QChar character) const override
    {
        return kept(latin1RightBearings_, character, [this](QChar each) { return metrics_.rightBearing(each); });
    }
    qreal averageCharWidth() const override
    {
        if (averageCharWidth_ == unknown) {
            averageCharWidth_ = metrics_.averageCharWidth();
        }
        return averageCharWidth_;
    }
    qreal boundingWidth(const QString& text) const override { return metrics_.boundingRect(text).width(); }

private:
    // No font measures this (a value that is asked for each time).
    static constexpr qreal unknown = -1e300;
    using Latin1Values = std::array<qreal, 256>;

    template <typename Ask>
    static qreal kept(Latin1Values& values, QChar character, const Ask& ask)
    {
        if (character.unicode() >= values.size()) {
            return ask(character);
        }
        qreal& value = values[character.unicode()];
        if (value == unknown) {
            value = ask(character);
        }
        return value;
    }

    const QFontMetricsF& metrics_;
    mutable Latin1Values latin1Advances_;
    mutable Latin1Values latin1LeftBearings_;
    mutable Latin1Values latin1RightBearings_;
    mutable qreal averageCharWidth_ = unknown;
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

// True when the text (never empty) is strictly narrower than `width`.
bool fitsWidth(const CropMetrics& metrics, const QString& text, double width);
QString abbreviateToWidth(const QString& text, const CropMetrics& metrics, const AbbreviationGroups& groups,
                          double width);
QString compactToWidth(const QString& text, const CropMetrics& metrics, double width);
// The longest start of the text (never empty) shorter than it and no longer
// than maxCutLength that fits, or an empty text. No label of the screen (1,280
// pixels wide) shows more characters that take room.
inline constexpr qsizetype maxCutLength = 512;
QString cutToWidth(QString text, const CropMetrics& metrics, double width);

QString joinWords(const WordList& words);
void collapseRepeatedCharacters(QString& word);
void removeInnerVowels(QString& word);

}  // namespace vq::odr::renderer
