/*
 * Drives QMLStringCropper with real Qt fonts and observes the engine's cache from outside, through
 * its result count and byte total. A repeated request that leaves the count unchanged was a hit;
 * one that raises it was a miss or a new key. The fixture gives each test a new cropper, so counts
 * start from zero. One test leaves the cache aside and compares FontCropMetrics with QFontMetricsF
 * directly.
 */
#include "display/cropper/qml_string_cropper.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

// The screen's text faces, where this machine has them.
constexpr const char* font_files[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Member order matters: the application must exist before fonts are used and outlive the fonts and
// the cropper, so it is declared ahead of them. The constructor body runs after all members are
// built, which lets it call QFontDatabase.
class CropCache : public ::testing::Test {
protected:
    CropCache()
    {
        for (const char* file : font_files) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            // A file that can't be loaded gives -1 and is skipped, so one available face is
            // enough.
            if (id >= 0) {
                for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
                    fonts.emplace_back(family, 14);
                }
            }
        }
    }

    // QGuiApplication takes argc by reference and needs it and argv for its whole life, hence
    // members rather than constructor locals.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    std::vector<QFont> fonts;
    QMLStringCropper cropper;
};

TEST_F(CropCache, WithRealFontsEveryResultIsNarrowerThanTheWidthAndNoLonger)
{
    // Without a font the loops below would pass having checked nothing.
    ASSERT_FALSE(fonts.empty());
    const std::vector<QString> labels{
        QStringLiteral("Violoncello Sul ponticello"), QStringLiteral("Feedback Delay Time"),
        QStringLiteral("Warm Tube Drive"),           QStringLiteral("Kick Drum2 Mix Bus"),
        QStringLiteral("Universal Audio (UADx) Comp"), QStringLiteral("Mixo ♭9♭13 Scale Lydian ♭7♭2"),
        QStringLiteral("Reverb"),                    QStringLiteral("Wide Stereo Chorus Ensemble Pad"),
    };
    for (const QFont& font : fonts) {
        const QFontMetricsF metrics(font);
        for (const QString& label : labels) {
            for (const int width : {8, 20, 40, 60, 90, 140, 400}) {
                const QString cropped = cropper.cropString(label, font, width);
                EXPECT_LE(cropped.size(), label.size());
                // Empty is an accepted answer for a narrow width; anything else must be strictly
                // narrower, since a text exactly as wide as the limit doesn't fit.
                if (!cropped.isEmpty()) {
                    EXPECT_LT(metrics.boundingRect(cropped).width(), width)
                        << font.family().toStdString() << " " << label.toStdString() << " -> "
                        << cropped.toStdString() << " in " << width;
                }
            }
        }
    }
}

TEST_F(CropCache, EmptyTextsAndWidthsOfZeroOrLessGiveEmptyWithoutCaching)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 14);
    EXPECT_EQ(cropper.cropString(QStringLiteral("Reverb"), font, 0), QString());
    EXPECT_EQ(cropper.cropString(QStringLiteral("Reverb"), font, -5), QString());
    EXPECT_EQ(cropper.cropString(QString(), font, 100), QString());
    EXPECT_EQ(cropper.engine().cropResultCount(), 0u);
    // A negative width gives a length of 0, not a negative one.
    EXPECT_EQ(cropper.maxStringLengthWithoutCropping(font, -50), 0);
    const QFontMetricsF metrics(font);
    // With a positive minimum bearing the ink is narrower than the advances, so a limit of 0 at
    // width 0 is expected only of fonts without one.
    if (metrics.minLeftBearing() <= 0 && metrics.minRightBearing() <= 0) {
        EXPECT_EQ(cropper.maxStringLengthWithoutCropping(font, 0), 0);
    }
}

TEST_F(CropCache, ShortTextsPassUncachedAndResultsAreKeptPerFontWidthAndExactText)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 14);
    const QFontMetricsF metrics(font);
    int width = 1;
    // Finds the first width whose limit reaches 8; the assertion after it makes sure that the
    // limit didn't jump past 8.
    while (cropper.maxStringLengthWithoutCropping(font, width) < 8) {
        ++width;
    }
    ASSERT_EQ(cropper.maxStringLengthWithoutCropping(font, width), 8);
    // Seven characters are below the limit of 8 and come back without an entry; the eight below
    // reach it and are stored.
    EXPECT_EQ(cropper.cropString(QStringLiteral("iiiiiii"), font, width), QStringLiteral("iiiiiii"));
    EXPECT_EQ(cropper.engine().cropResultCount(), 0u);
    EXPECT_EQ(cropper.cropString(QStringLiteral("iiiiiiii"), font, width), QStringLiteral("iiiiiiii"));
    EXPECT_EQ(cropper.engine().cropResultCount(), 1u);
    cropper.cropString(QStringLiteral("iiiiiiii"), font, width);
    EXPECT_EQ(cropper.engine().cropResultCount(), 1u);
    // Four new keys: the text, its upper-case form, a width one pixel larger and a font one point
    // larger, so 1 + 4 = 5 results.
    cropper.cropString(QStringLiteral("Reverb Reverb"), font, width);
    cropper.cropString(QStringLiteral("REVERB REVERB"), font, width);
    cropper.cropString(QStringLiteral("Reverb Reverb"), font, width + 1);
    cropper.cropString(QStringLiteral("Reverb Reverb"), QFont(QStringLiteral("DejaVu Sans"), 15), width);
    EXPECT_EQ(cropper.engine().cropResultCount(), 5u);
}

TEST_F(CropCache, AFullCacheDropsThe128LeastRecentlyUsedResults)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 14);
    auto text = [](int i) { return QStringLiteral("label %1").arg(i); };
    // Only the counts matter here, so a width of 1 serves; the number in each label makes it a
    // separate key.
    for (int i = 0; i < 16383; ++i) {
        cropper.cropString(text(i), font, 1);
    }
    EXPECT_EQ(cropper.engine().cropResultCount(), 16383u);
    // Found again: now the most recently used.
    cropper.cropString(text(0), font, 1);
    // The 16384th result triggers the drop: 16383 + 1 - 128 = 16256.
    cropper.cropString(text(16383), font, 1);
    EXPECT_EQ(cropper.engine().cropResultCount(), 16256u);
    // Result 0 was the oldest by insertion, but its recent use saved it, so the count stays.
    cropper.cropString(text(0), font, 1);
    EXPECT_EQ(cropper.engine().cropResultCount(), 16256u);
    // Results 1 to 128 went.
    cropper.cropString(text(128), font, 1);
    // Result 128 had to be cropped and stored again, while 129, just past the dropped range, is
    // still found below.
    EXPECT_EQ(cropper.engine().cropResultCount(), 16257u);
    cropper.cropString(text(129), font, 1);
    EXPECT_EQ(cropper.engine().cropResultCount(), 16257u);
}

// The advances kept for every character, past Latin-1 too, and the bearings
// are what the font says, asked once or again.
TEST_F(CropCache, KeptFontMetricsAreTheFonts)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 14);
    const QFontMetricsF metrics(font);
    const FontCropMetrics kept(font);
    // The second round asks for values already requested, so a wrongly kept one would show.
    for (int round = 0; round < 2; ++round) {
        // The codes include both sides of the Latin-1 boundary, a lone surrogate and the last
        // 16-bit value.
        for (const char16_t code : {0x41, 0x69, 0xFF, 0x100, 0x4E00, 0x9FA5, 0xD800, 0xFFFF}) {
            const QChar character(code);
            EXPECT_EQ(kept.horizontalAdvance(character), metrics.horizontalAdvance(character)) << int(code);
            EXPECT_EQ(kept.leftBearing(character), metrics.leftBearing(character)) << int(code);
            EXPECT_EQ(kept.rightBearing(character), metrics.rightBearing(character)) << int(code);
        }
    }
    EXPECT_EQ(kept.averageCharWidth(), metrics.averageCharWidth());
}

// Host names can be long: the kept results stay within their bytes, the
// least recently used going first, and a name too long to keep is cropped
// all the same, each time.
TEST_F(CropCache, LongNamesAreKeptWithinTheByteLimit)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 14);
    const QFontMetricsF metrics(font);
    // Each name has 16 * 320 = 5120 characters plus its number, over 10 KB of UTF-16, and differs
    // from the others only at the end.
    const auto name = [](int i) { return QStringLiteral("Warm Tube Drive ").repeated(320) + QString::number(i); };
    for (int i = 0; i < 600; ++i) {
        cropper.cropString(name(i), font, 60);
        // Checked after every insertion, so that even a passing overshoot fails.
        ASSERT_LE(cropper.engine().cropResultBytes(), CropEngine::result_bytes_limit) << i;
    }
    EXPECT_LT(cropper.engine().cropResultCount(), 600u);
    // Dropping must not go much too far: the slack is two names, 2 * 5123 characters * 2 bytes =
    // 20492 bytes.
    EXPECT_GT(cropper.engine().cropResultBytes(), CropEngine::result_bytes_kept - 2 * name(599).size() * sizeof(QChar));
    // The newest is kept: found again, nothing changes.
    const std::size_t bytes = cropper.engine().cropResultBytes();
    const std::size_t count = cropper.engine().cropResultCount();
    cropper.cropString(name(599), font, 60);
    EXPECT_EQ(cropper.engine().cropResultBytes(), bytes);
    EXPECT_EQ(cropper.engine().cropResultCount(), count);

    // 15 * 1100 = 16500 characters take 33000 bytes, which the next line confirms is over the
    // limit for one kept result.
    const QString tooLong = QStringLiteral("Feedback Delay ").repeated(1100);
    ASSERT_GT(tooLong.size() * sizeof(QChar), CropEngine::largest_kept_result_bytes);
    const QString cropped = cropper.cropString(tooLong, font, 60);
    EXPECT_EQ(cropper.cropString(tooLong, font, 60), cropped);
    // Unchanged totals show that the long name was neither stored nor pushed other results out.
    EXPECT_EQ(cropper.engine().cropResultBytes(), bytes);
    EXPECT_EQ(cropper.engine().cropResultCount(), count);
    ASSERT_FALSE(cropped.isEmpty());
    EXPECT_LT(metrics.boundingRect(cropped).width(), 60) << cropped.toStdString();
}

}  // namespace
}  // namespace vq::odr::renderer
