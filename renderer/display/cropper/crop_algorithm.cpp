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
    double estimate = 0;
    for (const QChar character : text) {
        estimate += metrics.horizontalAdvance(character);
    }
    if (const double left = metrics.leftBearing(text.front()); left < 0) {
        estimate -= left;
    }
    if (const double right = metrics.rightBearing(text.back()); right < 0) {
        estimate -= right;
    }
    if (std::abs(estimate - width) > metrics.averageCharWidth()) {
        return width > estimate;
    }
    return width > metrics.boundingWidth(text);
}

QString abbreviateToWidth(const QString& text, const CropMetrics& metrics, const AbbreviationGroups& groups,
                          double width)
{
    if (fitsWidth(metrics, text, width)) {
        return text;
    }
    QString working = text;
    for (const auto& [length, group] : groups) {
        qsizetype shift = 0;
        // The matches belong to the text as it is now; the iterator keeps it.
        auto matches = group.pattern.globalMatch(working);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const qsizetype position = match.capturedStart() + shift;
            const qsizetype matched = match.capturedLength();
            const auto found = group.abbreviations.find(working.mid(position, matched));
            if (found == group.abbreviations.end()) {
                continue;
            }
            working.replace(position, matched, found->second);
            if (fitsWidth(metrics, working, width)) {
                return working;
            }
            shift += found->second.size() - matched;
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
    while (true) {
        joined.chop(1);
        if (joined.isEmpty() || fitsWidth(metrics, joined, width)) {
            return joined;
        }
    }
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
