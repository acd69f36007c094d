#include "display/cropper/crop_algorithm.hpp"

#include <QRegularExpressionMatchIterator>

#include <algorithm>
#include <array>
#include <cmath>

namespace vq::odr::renderer {
namespace {

bool isInnerVowel(QChar character)
{
    static constexpr std::array<char16_t, 5> vowels{u'a', u'e', u'i', u'o', u'u'};
    return std::binary_search(vowels.begin(), vowels.end(), character.unicode());
}

bool hasNumber(const QString& word)
{
    return std::any_of(word.begin(), word.end(), [](QChar character) { return character.isNumber(); });
}

double advanceSum(const CropMetrics& metrics, QStringView text)
{
    double sum = 0;
    for (const QChar character : text) {
        sum += metrics.horizontalAdvance(character);
    }
    return sum;
}

// fitsWidth for a text whose advances sum to `advances`, with its first and
// last characters; `text` makes the whole text, needed only when the estimate
// is too close to the width to decide.
template <typename Text>
bool fitsWidthWithAdvances(const CropMetrics& metrics, double advances, QChar front, QChar back, double width,
                           const Text& text)
{
    double estimate = advances;
    if (const double left = metrics.leftBearing(front); left < 0) {
        estimate -= left;
    }
    if (const double right = metrics.rightBearing(back); right < 0) {
        estimate -= right;
    }
    if (std::abs(estimate - width) > metrics.averageCharWidth()) {
        return width > estimate;
    }
    return width > metrics.boundingWidth(text());
}

}  // namespace

AbbreviationGroups groupAbbreviationsByLength(const AbbreviationTable& table)
{
    AbbreviationGroups groups;
    auto row = table.begin();
    while (row != table.end()) {
        const auto length = row->first.size();
        const auto runEnd =
            std::find_if(row, table.end(), [length](const auto& other) { return other.first.size() != length; });
        AbbreviationGroup group;
        QString pattern;
        pattern.reserve(static_cast<qsizetype>(std::distance(row, runEnd)) * (length + 2));
        for (; row != runEnd; ++row) {
            pattern += QRegularExpression::escape(row->first);
            pattern += u'|';
            group.abbreviations.insert(*row);
        }
        pattern.chop(1);
        group.pattern = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
        group.pattern.optimize();
        groups.emplace_hint(groups.end(), static_cast<int>(length), std::move(group));
    }
    return groups;
}

bool fitsWidth(const CropMetrics& metrics, const QString& text, double width)
{
    return fitsWidthWithAdvances(metrics, advanceSum(metrics, text), text.front(), text.back(), width,
                                 [&text] { return text; });
}

// The text is rebuilt group by group rather than replaced in place, and its
// advances are kept up to date, so that each replacement costs its own
// length rather than the text's.
QString abbreviateToWidth(const QString& text, const CropMetrics& metrics, const AbbreviationGroups& groups,
                          double width)
{
    double advances = advanceSum(metrics, text);
    if (fitsWidthWithAdvances(metrics, advances, text.front(), text.back(), width, [&text] { return text; })) {
        return text;
    }
    QString working = text;
    for (const auto& [length, group] : groups) {
        QString replaced;
        // The characters of `working` before this are in `replaced`.
        qsizetype copied = 0;
        // The matches belong to the text as it is now; the iterator keeps it.
        auto matches = group.pattern.globalMatch(working);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QStringView full = QStringView(working).sliced(match.capturedStart(), match.capturedLength());
            const auto found = group.abbreviations.find(full);
            if (found == group.abbreviations.end()) {
                continue;
            }
            if (copied == 0) {
                replaced.reserve(working.size());
            }
            replaced += QStringView(working).sliced(copied, match.capturedStart() - copied);
            replaced += found->second;
            copied = match.capturedEnd();
            advances += advanceSum(metrics, found->second) - advanceSum(metrics, full);
            const QStringView rest = QStringView(working).sliced(copied);
            const auto whole = [&replaced, rest] {
                QString result = replaced;
                result += rest;
                return result;
            };
            if (replaced.isEmpty() && rest.isEmpty()) {
                continue;
            }
            const QChar front = replaced.isEmpty() ? rest.front() : replaced.front();
            const QChar back = rest.isEmpty() ? replaced.back() : rest.back();
            if (fitsWidthWithAdvances(metrics, advances, front, back, width, whole)) {
                return whole();
            }
        }
        if (copied > 0) {
            replaced += QStringView(working).sliced(copied);
            working = std::move(replaced);
        }
    }
    return compactToWidth(working, metrics, width);
}

QString compactToWidth(const QString& text, const CropMetrics& metrics, double width)
{
    if (fitsWidth(metrics, text, width)) {
        return text;
    }
    WordList words;
    for (const QStringView piece : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
        QString word;
        for (const QChar character : piece) {
            if (character.isLetterOrNumber()) {
                word += character;
            }
        }
        if (word.isEmpty()) {
            continue;
        }
        word[0] = word[0].toUpper();
        words.push_back(std::move(word));
    }
    if (words.empty()) {
        return {};
    }
    auto fits = [&](QString& joined) {
        joined = joinWords(words);
        return fitsWidth(metrics, joined, width);
    };
    QString joined;
    if (fits(joined)) {
        return joined;
    }
    std::for_each(words.begin(), words.end(), collapseRepeatedCharacters);
    if (fits(joined)) {
        return joined;
    }
    std::for_each(words.begin(), words.end(), removeInnerVowels);
    if (fits(joined)) {
        return joined;
    }
    for (const qsizetype length : {5, 4, 3, 2}) {
        for (QString& word : words) {
            if (!hasNumber(word)) {
                word.truncate(length);
            }
        }
        if (fits(joined)) {
            return joined;
        }
    }
    return cutToWidth(joined, metrics, width);
}

// Cuts characters off the end until the text fits. The advances of each
// shorter text are summed front first as fitsWidth sums them, so each length
// is judged as fitsWidth would judge it; a length whose advances (with the
// left overhang) exceed the width by more than an average character cannot
// fit and is passed over without asking the metrics again.
QString cutToWidth(QString text, const CropMetrics& metrics, double width)
{
    const QChar front = text.front();
    const double left = metrics.leftBearing(front);
    const double average = metrics.averageCharWidth();
    // prefixAdvances[i]: the advances of the first i + 1 characters.
    boost::container::small_vector<double, 64> prefixAdvances;
    prefixAdvances.reserve(static_cast<std::size_t>(text.size()));
    double sum = 0;
    for (const QChar character : std::as_const(text)) {
        sum += metrics.horizontalAdvance(character);
        prefixAdvances.push_back(sum);
    }
    for (qsizetype length = text.size() - 1; length > 0; --length) {
        const double advances = prefixAdvances[static_cast<std::size_t>(length - 1)];
        // The estimate without the right overhang, computed as fitsWidth does.
        if ((left < 0 ? advances - left : advances) - width > average) {
            continue;
        }
        if (fitsWidthWithAdvances(metrics, advances, front, text[length - 1], width,
                                  [&text, length] { return text.first(length); })) {
            text.truncate(length);
            return text;
        }
    }
    return {};
}

QString joinWords(const WordList& words)
{
    qsizetype length = 0;
    for (const QString& word : words) {
        length += word.size();
    }
    QString joined;
    joined.reserve(length);
    for (const QString& word : words) {
        joined += word;
    }
    return joined;
}

void collapseRepeatedCharacters(QString& word)
{
    QString collapsed;
    collapsed.reserve(word.size());
    QChar previous(u'\0');
    for (const QChar character : std::as_const(word)) {
        if (character != previous) {
            collapsed += character;
            previous = character;
        }
    }
    word = std::move(collapsed);
}

void removeInnerVowels(QString& word)
{
    if (word.isEmpty()) {
        return;
    }
    QString kept(word.front());
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (!isInnerVowel(word[i])) {
            kept += word[i];
        }
    }
    word = std::move(kept);
}

}  // namespace vq::odr::renderer
