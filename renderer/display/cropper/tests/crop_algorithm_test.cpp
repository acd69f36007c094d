#include "display/cropper/crop_algorithm.hpp"

#include "display/cropper/qml_string_cropper.hpp"
#include "display/cropper/tests/fixed_metrics.hpp"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using testing::FixedMetrics;
using testing::widthFor;

class CropAlgorithm : public ::testing::Test {
protected:
    std::string crop(const char16_t* text, int characters) const
    {
        return abbreviateToWidth(QString::fromUtf16(text), metrics, cropper.engine().groups(), widthFor(characters))
            .toStdString();
    }

    QMLStringCropper cropper;
    FixedMetrics metrics;
};

TEST_F(CropAlgorithm, TheIndexHasOneGroupPerKeyLengthLongestFirst)
{
    const AbbreviationGroups& groups = cropper.engine().groups();
    std::vector<int> lengths;
    for (const auto& [length, group] : groups.byLength) {
        lengths.push_back(length);
    }
    EXPECT_EQ(lengths, (std::vector<int>{27, 22, 18, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4}));
    EXPECT_EQ(groups.byLength.at(4).abbreviations.size(), 1u);
    EXPECT_EQ(groups.byLength.at(11).abbreviations.size(), 24u);
    std::size_t rows = 0;
    for (const auto& [length, group] : groups.byLength) {
        rows += group.abbreviations.size();
        EXPECT_EQ(group.keys.keyCount(), group.abbreviations.size());
    }
    EXPECT_EQ(rows, 334u);
    EXPECT_TRUE(groupAbbreviationsByLength({}).byLength.empty());
}

// The group's key at the start of the text, or nothing.
std::optional<QString> keyAtStart(const AbbreviationGroups& groups, const QString& text)
{
    const auto& group = groups.byLength.at(static_cast<int>(text.size()));
    KeyCodes codes;
    groups.alphabet.encode(text, codes);
    const auto match = group.keys.find(codes, 0);
    if (match.position != 0) {
        return std::nullopt;
    }
    return group.abbreviations.nth(match.key)->first;
}

TEST_F(CropAlgorithm, KeysWithSignsMatchLiterallyInAnyCase)
{
    const AbbreviationGroups& groups = cropper.engine().groups();
    for (const char16_t* key : {u"Universal Audio (UADx)", u"1/4 Tone", u"Mezzo-forte", u"Bipolar 50%", u"Mixo ♭13",
                                u"Neapolitan Minor"}) {
        const QString text = QString::fromUtf16(key);
        for (const QString& variant : {text, text.toLower(), text.toUpper()}) {
            EXPECT_EQ(keyAtStart(groups, variant), text) << variant.toStdString();
        }
    }
    EXPECT_FALSE(keyAtStart(groups, QStringLiteral("1x4 Tone")));
    EXPECT_FALSE(keyAtStart(groups, QStringLiteral("Mixo b13")));
    EXPECT_EQ(groups.byLength.at(8).abbreviations.find(QStringLiteral("RING MOD"))->second, QStringLiteral("RM"));
}

// Every group's matcher finds what a case-insensitive regular expression of
// its keys (the alternation of the escaped keys) finds, match for match: on
// every character against every character of the keys, and on texts made of
// keys, their pieces and characters that fold to key characters.
TEST_F(CropAlgorithm, TheMatchersFindWhatACaseInsensitivePatternOfTheKeysFinds)
{
    const AbbreviationGroups& groups = cropper.engine().groups();
    auto patternOf = [](const AbbreviationGroup& group) {
        QStringList keys;
        for (const auto& row : group.abbreviations) {
            keys.push_back(QRegularExpression::escape(row.first));
        }
        return QRegularExpression(keys.join(u'|'), QRegularExpression::CaseInsensitiveOption);
    };
    auto patternMatches = [](const QRegularExpression& pattern, const QString& text) {
        std::vector<qsizetype> starts;
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext()) {
            starts.push_back(matches.next().capturedStart());
        }
        return starts;
    };
    auto matcherMatches = [&groups](const AbbreviationGroup& group, const QString& text) {
        KeyCodes codes;
        groups.alphabet.encode(text, codes);
        std::vector<qsizetype> starts;
        if (!QStringView(text).isValidUtf16()) {
            return starts;
        }
        for (auto match = group.keys.find(codes, 0); match.position >= 0;
             match = group.keys.find(codes, match.position + group.keys.length())) {
            starts.push_back(match.position);
            EXPECT_EQ(QStringView(text).sliced(match.position, group.keys.length())
                          .compare(group.abbreviations.nth(match.key)->first, Qt::CaseInsensitive),
                      0);
        }
        return starts;
    };

    // Each character of the keys against every character of the plane.
    QString plane;
    for (char32_t unit = 1; unit < 0x10000; ++unit) {
        if (unit < 0xD800 || unit >= 0xE000) {
            plane += QChar(static_cast<char16_t>(unit));
        }
    }
    std::set<char16_t> keyCharacters;
    for (const auto& [length, group] : groups.byLength) {
        for (const auto& row : group.abbreviations) {
            for (const QChar character : row.first) {
                keyCharacters.insert(character.unicode());
            }
        }
    }
    for (const char16_t character : keyCharacters) {
        const QRegularExpression one(QRegularExpression::escape(QString(QChar(character))),
                                     QRegularExpression::CaseInsensitiveOption);
        std::vector<qsizetype> equal;
        for (qsizetype i = 0; i < plane.size(); ++i) {
            if (groups.alphabet.code(plane[i]) == groups.alphabet.code(QChar(character))) {
                equal.push_back(i);
            }
        }
        EXPECT_EQ(patternMatches(one, plane), equal) << static_cast<unsigned>(character);
    }

    // Texts of keys in mixed case, cut and overlapping, with look-alikes.
    std::vector<QString> pieces{QStringLiteral(" "), QStringLiteral("\u212A"), QStringLiteral("\u017F"),
                                QStringLiteral("\u0130"), QStringLiteral("\u0131"), QStringLiteral("\u00DF"),
                                QStringLiteral("\u266D"), QStringLiteral("\U0001F3B9"), QStringLiteral("e"),
                                QStringLiteral("o")};
    for (const auto& [length, group] : groups.byLength) {
        for (const auto& row : group.abbreviations) {
            pieces.push_back(row.first);
            pieces.push_back(row.first.left(row.first.size() / 2 + 1).toUpper());
            pieces.push_back(row.first.mid(1).toLower());
        }
    }
    std::mt19937 random(106);
    std::vector<QString> texts{QStringLiteral("LeftLeft lefleft"), QStringLiteral("Violoncellooncello"),
                               QStringLiteral("Trac\u212A \u017Faw Mi\u0130xer"),
                               QStringLiteral("Left ") + QChar(0xD800) + QStringLiteral(" Left"),
                               QStringLiteral("Left ") + QChar(0xDC00) + QStringLiteral(" Left")};
    for (int i = 0; i < 300; ++i) {
        QString text;
        for (int piece = 0; piece < 12; ++piece) {
            text += pieces[random() % pieces.size()];
        }
        texts.push_back(text);
    }
    for (const auto& [length, group] : groups.byLength) {
        const QRegularExpression pattern = patternOf(group);
        for (const QString& text : texts) {
            EXPECT_EQ(matcherMatches(group, text), patternMatches(pattern, text))
                << length << ": " << text.toStdString();
        }
    }
}

TEST(LongerFirstStringLess, LongerFirstThenIgnoringCase)
{
    const longerFirstStringLess less;
    EXPECT_TRUE(less(u"Accordion", u"Accent"));
    EXPECT_TRUE(less(u"Accordion", u"Amplifier"));
    EXPECT_FALSE(less(u"Ring Mod", u"ring mod"));
    EXPECT_FALSE(less(u"ring mod", u"Ring Mod"));
}

TEST_F(CropAlgorithm, AbbreviationsApplyOneAtATimeUntilTheTextFits)
{
    struct row {
        const char16_t* text;
        int characters;
        const char* expected;
    };
    for (const row& each : std::vector<row>{
             {u"Violoncello", 11, "Violoncello"},
             {u"Violoncello", 5, "Cello"},
             {u"Violoncello", 4, "Vcl"},
             {u"VIOLONCELLO", 5, "Cello"},
             {u"Sul ponticello", 8, "Sul pont"},
             {u"Sul ponticello", 3, "SP"},
             {u"Feedback Delay", 8, "Fb Delay"},
             {u"Feedback Delay", 6, "Fb Del"},
             {u"Transpose", 6, "Transp"},
             {u"Transpose", 5, "Trans"},
             {u"Transpose", 2, "Tr"},
             {u"Portamento", 3, "Gld"},
             {u"Saturation", 6, "Sation"},
             {u"Quarter Tone", 2, "QT"},
             // In a text that is no valid UTF-16 no key is found.
             {u"Violoncello\xD800", 5, "Vlncl"},
         }) {
        EXPECT_EQ(crop(each.text, each.characters), each.expected)
            << QString::fromUtf16(each.text).toStdString() << " in " << each.characters;
    }
}

TEST_F(CropAlgorithm, WordCompactionGoesThroughItsStagesInOrder)
{
    struct row {
        const char16_t* text;
        std::vector<std::pair<int, const char*>> steps;
    };
    for (const row& each : std::vector<row>{
             {u"Warm Tube Drive",
              {{13, "WarmTubeDrive"}, {12, "WrmTbDrv"}, {8, "WrmTbDrv"}, {7, "WrTbDr"}, {6, "WrTbDr"}, {5, "WrTbD"},
               {1, "W"}, {0, ""}}},
             {u"  lead   synth ", {{9, "LeadSynth"}, {7, "LdSynth"}, {6, "LdSynt"}, {4, "LdSy"}, {3, "LdS"}, {1, "L"}}},
             {u"Kick Drum2 Mix", {{12, "KickDrum2Mix"}, {9, "KckDrm2Mx"}, {8, "KcDrm2Mx"}, {7, "KcDrm2M"}}},
             {u"Tune 440Hz Warm", {{12, "Tune40HzWarm"}, {9, "Tn40HzWrm"}}},
             {u"A-B/C", {{4, "ABC"}}},
             {u"---", {{2, ""}}},
         }) {
        for (const auto& [characters, expected] : each.steps) {
            EXPECT_EQ(crop(each.text, characters), expected)
                << QString::fromUtf16(each.text).toStdString() << " in " << characters;
        }
    }
}

TEST_F(CropAlgorithm, ATextFitsOnlyWhenStrictlyNarrower)
{
    const QString four = QStringLiteral("abcd");
    EXPECT_FALSE(fitsWidth(metrics, four, 40));
    EXPECT_TRUE(fitsWidth(metrics, four, 40.5));
    EXPECT_FALSE(fitsWidth(metrics, four, 25));
    // Near the limit the laid-out width decides; far from it the estimate.
    metrics.kerning = 5;
    EXPECT_TRUE(fitsWidth(metrics, four, 38));
    EXPECT_FALSE(fitsWidth(metrics, four, 35));
    metrics.kerning = 20;
    EXPECT_FALSE(fitsWidth(metrics, four, 25));
    EXPECT_EQ(compactToWidth(four, metrics, 45).toStdString(), "abcd");
}

// The fixed metrics, counting every character they measure.
class CountingMetrics final : public CropMetrics {
public:
    qreal horizontalAdvance(QChar character) const override
    {
        ++measured;
        return fixed.horizontalAdvance(character);
    }
    qreal leftBearing(QChar character) const override
    {
        ++measured;
        return fixed.leftBearing(character);
    }
    qreal rightBearing(QChar character) const override
    {
        ++measured;
        return fixed.rightBearing(character);
    }
    qreal averageCharWidth() const override { return fixed.averageCharWidth(); }
    qreal boundingWidth(const QString& text) const override
    {
        measured += static_cast<std::size_t>(text.size());
        return fixed.boundingWidth(text);
    }

    FixedMetrics fixed;
    mutable std::size_t measured = 0;
};

// A long host name costs a bounded number of measurements a character, in
// the cut at the end and after each replacement alike (both measured the
// whole text again for every character or abbreviation).
TEST_F(CropAlgorithm, ALongTextIsMeasuredInLinearTime)
{
    struct row {
        QString text;
        const char* expected;
    };
    for (const auto& [text, expected] : std::vector<row>{
             {QStringLiteral("a1").repeated(3000), "A111111111"},
             {QStringLiteral("Violoncello ").repeated(500), "VcVcVcVcVc"},
             {QStringLiteral("Feedback Delay ").repeated(400), "FbDlFbDlFb"},
         }) {
        CountingMetrics counting;
        EXPECT_EQ(abbreviateToWidth(text, counting, cropper.engine().groups(), widthFor(10)).toStdString(),
                  expected);
        EXPECT_LT(counting.measured, 40 * static_cast<std::size_t>(text.size())) << expected;
    }
}

// Letters 10 pixels wide and dots without advance, which lay a text out
// `widening` pixels wider when it holds any; each character measured is
// counted.
class ZeroAdvanceMetrics final : public CropMetrics {
public:
    qreal horizontalAdvance(QChar character) const override
    {
        ++measured;
        return character == u'.' ? 0 : 10;
    }
    qreal leftBearing(QChar) const override { return 0; }
    qreal rightBearing(QChar) const override { return 0; }
    qreal averageCharWidth() const override { return 10; }
    qreal boundingWidth(const QString& text) const override
    {
        longestLaidOut = std::max(longestLaidOut, text.size());
        qreal sum = 0;
        for (const QChar character : text) {
            sum += horizontalAdvance(character);
        }
        return sum + (text.contains(u'.') ? widening : 0);
    }

    qreal widening = 0;
    mutable std::size_t measured = 0;
    mutable qsizetype longestLaidOut = 0;
};

// Characters without advance keep every length of the cut near the width,
// where each is laid out whole: the cut looks at no more than its longest
// start and finds the longest start within it that fits.
TEST(CropCut, CharactersWithoutAdvanceAreCutInLinearTime)
{
    struct row {
        qsizetype dots;
        qreal widening;
        QString expected;
    };
    const auto text = [](qsizetype dots) { return QStringLiteral("ab") + QString(dots, u'.'); };
    for (const auto& [dots, widening, expected] : std::vector<row>{
             {30'000, 10, QStringLiteral("ab")},
             {30'000, 0, text(maxCutLength - 2)},
             {100, 0, text(99)},
             {100, 10, QStringLiteral("ab")},
         }) {
        ZeroAdvanceMetrics metrics;
        metrics.widening = widening;
        EXPECT_EQ(cutToWidth(text(dots), metrics, 25).toStdString(), expected.toStdString())
            << dots << " dots, widening " << widening;
        EXPECT_LT(metrics.measured, 2 * static_cast<std::size_t>(maxCutLength * maxCutLength)) << dots;
    }
}

// A name of a few letters and thousands of characters without advance, as
// combining marks are: whether it nearly fills the width or leaves room, no
// text longer than maxCutLength is laid out or given back to the label (the
// whole name was, on the screen's thread).
TEST_F(CropAlgorithm, ANameOfMarksWithoutAdvanceIsNeverLaidOutWhole)
{
    const QString name = QStringLiteral("abcdefghi") + QString(24'000, u'.');
    for (const double width : {95.0, 200.0}) {
        ZeroAdvanceMetrics marks;
        EXPECT_EQ(abbreviateToWidth(name, marks, cropper.engine().groups(), width).toStdString(), "Abcdefghi")
            << width;
        EXPECT_LE(marks.longestLaidOut, maxCutLength) << width;
    }
}

// A host's name of a million marks costs what its first maxCropLength
// characters cost: each pass over it measured every mark, on the screen's
// thread. A name cut inside a surrogate pair keeps the pair's first half out,
// so that its abbreviations still apply.
TEST_F(CropAlgorithm, ANameIsReadNoFurtherThanTheLongestCropInput)
{
    ZeroAdvanceMetrics marks;
    const QString name = QStringLiteral("abcdefghi") + QString(1'000'000, u'.');
    EXPECT_EQ(abbreviateToWidth(name, marks, cropper.engine().groups(), 95).toStdString(), "Abcdefghi");
    EXPECT_LT(marks.measured, 4 * static_cast<std::size_t>(maxCropLength));

    QString pairAtTheEnd = QStringLiteral("Violoncello ").repeated(maxCropLength / 12 + 1);
    pairAtTheEnd[maxCropLength - 1] = QChar(0xD83C);
    pairAtTheEnd[maxCropLength] = QChar(0xDFB9);
    FixedMetrics fixed;
    EXPECT_EQ(abbreviateToWidth(pairAtTheEnd, fixed, cropper.engine().groups(), widthFor(4)).toStdString(), "VcVc");
}

TEST(CropWords, CollapseAndVowelRemoval)
{
    QString feedback = QStringLiteral("Feedback");
    collapseRepeatedCharacters(feedback);
    EXPECT_EQ(feedback, QStringLiteral("Fedback"));
    QString twice = QStringLiteral("Aa");
    collapseRepeatedCharacters(twice);
    EXPECT_EQ(twice, QStringLiteral("Aa"));
    QString vowels = QStringLiteral("AuEoiU");
    removeInnerVowels(vowels);
    EXPECT_EQ(vowels, QStringLiteral("AEU"));
    EXPECT_EQ(joinWords({QStringLiteral("Ab"), QStringLiteral("Cd")}), QStringLiteral("AbCd"));
}

}  // namespace
}  // namespace vq::odr::renderer
