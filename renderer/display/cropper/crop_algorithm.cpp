#include "display/cropper/crop_algorithm.hpp"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

bool isInnerVowel(QChar character)
{
    static constexpr std::array<char16_t, 5> vowels{u'a', u'e', u'i', u'o', u'u'};
    return std::binary_search(vowels.begin(), vowels.end(), character.unicode());
}

bool hasNumber(QStringView word)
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

// fitsWidth's estimate without the right overhang, less the width: more
// than an average character means that the text cannot fit.
bool cannotFit(double advancesWithLeftOverhang, double width, double average)
{
    return advancesWithLeftOverhang - width > average;
}

// fitsWidth for a text of `length` characters whose advances sum to
// `advances`, with its first and last characters; `text` makes the whole
// text, needed only when the estimate is too close to the width to decide.
// A text longer than maxCutLength never fits: no label shows that many, and
// laying it out, here or on the screen, costs its whole length.
template <typename Text>
bool fitsWidthWithAdvances(const CropMetrics& metrics, double advances, QChar front, QChar back, qsizetype length,
                           double width, const Text& text)
{
    if (length > maxCutLength) {
        return false;
    }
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

// The words of a text in one buffer, each at its own place in it: a word
// shrinks in place, so that no pass over the words allocates.
struct Word {
    qsizetype start;
    qsizetype size;
};
struct Words {
    QString characters;
    std::vector<Word> list;

    QStringView view(const Word& word) const { return QStringView(characters).sliced(word.start, word.size); }
};

// The text's pieces between spaces, each with its letters and numbers only
// and its first character in upper case; pieces left empty are no words.
Words splitWords(const QString& text)
{
    Words words;
    words.characters.resize(text.size());
    QChar* const buffer = words.characters.data();
    qsizetype end = 0;
    qsizetype start = 0;
    const auto endWord = [&] {
        if (end > start) {
            buffer[start] = buffer[start].toUpper();
            words.list.push_back(Word{start, end - start});
        }
        start = end;
    };
    for (const QChar character : text) {
        if (character == u' ') {
            endWord();
        } else if (character.isLetterOrNumber()) {
            buffer[end++] = character;
        }
    }
    endWord();
    words.characters.truncate(end);
    return words;
}

// The words from `first` to `last` joined, each seen through `view`.
template <typename Iterator, typename View>
QString joinViews(Iterator first, Iterator last, View view)
{
    qsizetype length = 0;
    for (auto each = first; each != last; ++each) {
        length += view(*each).size();
    }
    QString joined;
    joined.reserve(length);
    for (auto each = first; each != last; ++each) {
        joined += view(*each);
    }
    return joined;
}

// fitsWidth of the joined words (never none). The words are joined into
// `joined` only as far as the sums look: in full when they may fit, else to
// one word past the character at which they cannot, which is all that
// cutToWidth reads of a text that wide.
bool joinedFitsWidth(const CropMetrics& metrics, const Words& words, double width, QString& joined)
{
    const auto view = [&words](const Word& word) { return words.view(word); };
    const double left = std::min(metrics.leftBearing(words.characters[words.list.front().start]), 0.0);
    const double average = metrics.averageCharWidth();
    double advances = 0;
    for (auto word = words.list.begin(); word != words.list.end(); ++word) {
        for (const QChar character : words.view(*word)) {
            advances += metrics.horizontalAdvance(character);
            if (cannotFit(advances - left, width, average)) {
                const auto through = word + std::min<std::ptrdiff_t>(2, words.list.end() - word);
                joined = joinViews(words.list.begin(), through, view);
                return false;
            }
        }
    }
    joined = joinViews(words.list.begin(), words.list.end(), view);
    return fitsWidthWithAdvances(metrics, advances, joined.front(), joined.back(), joined.size(), width,
                                 [&joined] { return joined; });
}

// The new size of the word at `word` of `size` characters once its runs of
// one character are one character each.
qsizetype collapseRepeated(QChar* word, qsizetype size)
{
    QChar previous(u'\0');
    QChar* out = word;
    for (const QChar* each = word; each != word + size; ++each) {
        if (*each != previous) {
            previous = *each;
            *out++ = previous;
        }
    }
    return out - word;
}

// The new size of the word at `word` of `size` characters (not none)
// without its lower case vowels after the first character.
qsizetype removeInner(QChar* word, qsizetype size)
{
    QChar* out = word + 1;
    for (const QChar* each = word + 1; each != word + size; ++each) {
        if (!isInnerVowel(*each)) {
            *out++ = *each;
        }
    }
    return out - word;
}

// The text as far as a crop reads it: its first maxCropLength characters,
// less a surrogate pair's first half there, without which the abbreviations
// would find nothing in it.
QString cropInput(const QString& text)
{
    if (text.size() <= maxCropLength) {
        return text;
    }
    const bool splitsPair = text[maxCropLength - 1].isHighSurrogate() && text[maxCropLength].isLowSurrogate();
    return text.first(splitsPair ? maxCropLength - 1 : maxCropLength);
}

}  // namespace

AbbreviationGroups groupAbbreviationsByLength(const AbbreviationTable& table)
{
    AbbreviationGroups groups;
    std::vector<QString> keys;
    keys.reserve(table.size());
    for (const auto& row : table) {
        keys.push_back(row.first);
    }
    groups.alphabet = KeyAlphabet(keys);
    auto row = table.begin();
    while (row != table.end()) {
        const auto length = row->first.size();
        const auto runEnd =
            std::find_if(row, table.end(), [length](const auto& other) { return other.first.size() != length; });
        AbbreviationGroup group;
        for (auto each = row; each != runEnd; ++each) {
            group.abbreviations.insert(*each);
        }
        std::vector<QString> groupKeys;
        groupKeys.reserve(group.abbreviations.size());
        for (const auto& abbreviation : group.abbreviations) {
            groupKeys.push_back(abbreviation.first);
        }
        group.keys = KeyMatcher(groups.alphabet, groupKeys);
        groups.byLength.emplace_hint(groups.byLength.end(), static_cast<int>(length), std::move(group));
        row = runEnd;
    }
    return groups;
}

// Sums the advances only until they show that the text cannot fit.
bool fitsWidth(const CropMetrics& metrics, const QString& text, double width)
{
    const double left = std::min(metrics.leftBearing(text.front()), 0.0);
    const double average = metrics.averageCharWidth();
    double advances = 0;
    for (const QChar character : text) {
        advances += metrics.horizontalAdvance(character);
        if (cannotFit(advances - left, width, average)) {
            return false;
        }
    }
    return fitsWidthWithAdvances(metrics, advances, text.front(), text.back(), text.size(), width,
                                 [&text] { return text; });
}

// The keys are found on the text's codes, kept beside it; the text is
// rebuilt group by group rather than replaced in place, and its advances
// are kept up to date, so that each replacement costs its own length rather
// than the text's.
QString abbreviateToWidth(const QString& name, const CropMetrics& metrics, const AbbreviationGroups& groups,
                          double width)
{
    const QString text = cropInput(name);
    double advances = advanceSum(metrics, text);
    if (fitsWidthWithAdvances(metrics, advances, text.front(), text.back(), text.size(), width,
                              [&text] { return text; })) {
        return text;
    }
    QString working = text;
    // A case-insensitive regular expression finds nothing in a text that is
    // no valid UTF-16; neither does this pass. Replacements never change
    // that: keys and short texts hold no surrogates.
    if (!QStringView(working).isValidUtf16()) {
        return compactToWidth(working, metrics, width);
    }
    KeyCodes codes;
    groups.alphabet.encode(working, codes);
    // Built in a standard string, whose appends are inline.
    std::u16string replaced;
    KeyCodes replacedCodes;
    for (const auto& [length, group] : groups.byLength) {
        replaced.clear();
        replacedCodes.clear();
        const QStringView text = working;
        // The characters of `working` before this are in `replaced`.
        qsizetype copied = 0;
        for (auto match = group.keys.find(codes, 0); match.position >= 0;
             match = group.keys.find(codes, match.position + length)) {
            const QStringView full = text.sliced(match.position, length);
            const QString& abbreviated = group.abbreviations.nth(match.key)->second;
            if (copied == 0) {
                replaced.reserve(static_cast<std::size_t>(working.size()));
                replacedCodes.reserve(codes.size());
            }
            const QStringView before = text.sliced(copied, match.position - copied);
            replaced.append(before.utf16(), static_cast<std::size_t>(before.size()));
            replaced.append(QStringView(abbreviated).utf16(), static_cast<std::size_t>(abbreviated.size()));
            replacedCodes.insert(replacedCodes.end(), codes.begin() + copied, codes.begin() + match.position);
            groups.alphabet.encode(abbreviated, replacedCodes);
            copied = match.position + length;
            advances += advanceSum(metrics, abbreviated) - advanceSum(metrics, full);
            const QStringView rest = text.sliced(copied);
            const auto whole = [&replaced, rest] {
                QString result;
                result.reserve(static_cast<qsizetype>(replaced.size()) + rest.size());
                result += QStringView(replaced);
                result += rest;
                return result;
            };
            if (replaced.empty() && rest.isEmpty()) {
                continue;
            }
            const QChar front = replaced.empty() ? rest.front() : QChar(replaced.front());
            const QChar back = rest.isEmpty() ? QChar(replaced.back()) : rest.back();
            const qsizetype length = static_cast<qsizetype>(replaced.size()) + rest.size();
            if (fitsWidthWithAdvances(metrics, advances, front, back, length, width, whole)) {
                return whole();
            }
        }
        if (copied > 0) {
            const QStringView rest = text.sliced(copied);
            replaced.append(rest.utf16(), static_cast<std::size_t>(rest.size()));
            replacedCodes.insert(replacedCodes.end(), codes.begin() + copied, codes.end());
            working = QStringView(replaced).toString();
            std::swap(codes, replacedCodes);
        }
    }
    return compactToWidth(working, metrics, width);
}

QString compactToWidth(const QString& text, const CropMetrics& metrics, double width)
{
    if (fitsWidth(metrics, text, width)) {
        return text;
    }
    Words words = splitWords(text);
    if (words.list.empty()) {
        return {};
    }
    QString joined;
    const auto fits = [&] { return joinedFitsWidth(metrics, words, width, joined); };
    QChar* const buffer = words.characters.data();
    const auto eachWord = [&words, buffer](auto&& shorten) {
        for (Word& word : words.list) {
            word.size = shorten(buffer + word.start, word.size);
        }
    };
    if (fits()) {
        return joined;
    }
    eachWord(collapseRepeated);
    if (fits()) {
        return joined;
    }
    eachWord(removeInner);
    if (fits()) {
        return joined;
    }
    for (const qsizetype length : {5, 4, 3, 2}) {
        for (Word& each : words.list) {
            if (each.size > length && !hasNumber(words.view(each))) {
                each.size = length;
            }
        }
        if (fits()) {
            return joined;
        }
    }
    return cutToWidth(joined, metrics, width);
}

// Cuts characters off the end until the text fits. The advances of each
// shorter text are summed front first as fitsWidth sums them, so each length
// is judged as fitsWidth would judge it. A length whose advances (with the
// left overhang) exceed the width by more than an average character cannot
// fit, nor can any longer one: the sums stop there and the cut starts below.
// Characters without advance never reach that bound, and each length near
// the width is laid out whole: the cut also starts at most maxCutLength
// characters in, so that it stays linear in the text.
QString cutToWidth(QString text, const CropMetrics& metrics, double width)
{
    const QChar front = text.front();
    const double left = std::min(metrics.leftBearing(front), 0.0);
    const double average = metrics.averageCharWidth();
    // prefixAdvances[i]: the advances of the first i + 1 characters.
    boost::container::small_vector<double, 64> prefixAdvances;
    double sum = 0;
    const qsizetype longest = std::min<qsizetype>(text.size() - 1, maxCutLength);
    for (qsizetype i = 0; i < longest; ++i) {
        sum += metrics.horizontalAdvance(text[i]);
        if (cannotFit(sum - left, width, average)) {
            break;
        }
        prefixAdvances.push_back(sum);
    }
    for (auto length = static_cast<qsizetype>(prefixAdvances.size()); length > 0; --length) {
        const double advances = prefixAdvances[static_cast<std::size_t>(length - 1)];
        if (fitsWidthWithAdvances(metrics, advances, front, text[length - 1], length, width,
                                  [&text, length] { return text.first(length); })) {
            text.truncate(length);
            return text;
        }
    }
    return {};
}

QString joinWords(const WordList& words)
{
    return joinViews(words.begin(), words.end(), [](const QString& word) { return QStringView(word); });
}

void collapseRepeatedCharacters(QString& word)
{
    word.truncate(collapseRepeated(word.data(), word.size()));
}

void removeInnerVowels(QString& word)
{
    if (word.isEmpty()) {
        return;
    }
    word.truncate(removeInner(word.data(), word.size()));
}

}  // namespace vq::odr::renderer
