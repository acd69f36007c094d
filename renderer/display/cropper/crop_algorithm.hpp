#pragma once

#include <boost/container/flat_map.hpp>
#include <boost/container/small_vector.hpp>

#include <QChar>
#include <QFontMetricsF>
#include <QRegularExpression>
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
// QFontMetricsF.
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

// The advances of the Latin-1 characters are kept once asked for: asking the
// font costs far more than the crop's own work on a character. One thread.
class FontCropMetrics final : public CropMetrics {
public:
    explicit FontCropMetrics(const QFontMetricsF& metrics) : metrics_(metrics) { latin1Advances_.fill(-1); }

    qreal horizontalAdvance(QChar character) const override
    {
        if (character.unicode() >= latin1Advances_.size()) {
            return metrics_.horizontalAdvance(character);
        }
        qreal& kept = latin1Advances_[character.unicode()];
        if (kept < 0) {
            kept = metrics_.horizontalAdvance(character);
        }
        return kept;
    }
    qreal leftBearing(QChar character) const override { return metrics_.leftBearing(character); }
    qreal rightBearing(QChar character) const override { return metrics_.rightBearing(character); }
    qreal averageCharWidth() const override { return metrics_.averageCharWidth(); }
    qreal boundingWidth(const QString& text) const override { return metrics_.boundingRect(text).width(); }

private:
    const QFontMetricsF& metrics_;
    // -1 until asked for (an advance is never negative in these fonts; a
    // negative one is asked for each time).
    mutable std::array<qreal, 256> latin1Advances_;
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

// The rows whose full texts have one length: one pattern matching any of
// them literally, ignoring case, and the rows by full text.
struct AbbreviationGroup {
    QRegularExpression pattern;
    boost::container::flat_map<QString, QString, caseInsensitiveLess> abbreviations;
};

using AbbreviationGroups = boost::container::flat_map<int, AbbreviationGroup, std::greater<>>;
using WordList = boost::container::small_vector<QString, 16>;

AbbreviationGroups groupAbbreviationsByLength(const AbbreviationTable& table);

// True when the text (never empty) is strictly narrower than `width`.
bool fitsWidth(const CropMetrics& metrics, const QString& text, double width);
QString abbreviateToWidth(const QString& text, const CropMetrics& metrics, const AbbreviationGroups& groups,
                          double width);
QString compactToWidth(const QString& text, const CropMetrics& metrics, double width);
// The longest start of the text (never empty) shorter than it that fits, or
// an empty text.
QString cutToWidth(QString text, const CropMetrics& metrics, double width);

QString joinWords(const WordList& words);
void collapseRepeatedCharacters(QString& word);
void removeInnerVowels(QString& word);

}  // namespace vq::odr::renderer
