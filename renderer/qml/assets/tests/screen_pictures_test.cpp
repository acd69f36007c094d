#include "qml/testing/qml_fixture.hpp"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The host logos and the DAW page's default banner are read back and probed
// for what makes each the right picture, and fakes that a broken maker would
// leave (rows of white bars, a dark picture of one colour or of grey noise)
// are shown to fail the same probes.
namespace vq::odr::renderer {
namespace {

using testing::qml_fixture;

QImage picture(const char* name)
{
    return QImage(QStringLiteral(":/qt/qml/TarnCore/resources/qt/images/") + name)
        .convertToFormat(QImage::Format_ARGB32);
}

bool inked(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return qAlpha(pixel) > 128 && qGray(pixel) > 200;
}

// Separate runs of ink down a column.
int vertical_runs(const QImage& image, int x)
{
    int runs = 0;
    bool before = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool now = inked(image, x, y);
        runs += now && !before ? 1 : 0;
        before = now;
    }
    return runs;
}

// A host's name in white capitals ending at the right edge, where the info bar
// aligns it: about one group of inked columns a letter, and letters with
// bowls and bars (columns crossing ink twice or more) rather than bars of one
// height.
::testing::AssertionResult reads_as_a_name(const QImage& image, int letters)
{
    int rightmost = -1;
    int groups = 0;
    int inked_columns = 0;
    int crossing_columns = 0;
    bool before = false;
    for (int x = 0; x < image.width(); ++x) {
        const int runs = vertical_runs(image, x);
        groups += runs > 0 && !before ? 1 : 0;
        before = runs > 0;
        if (runs > 0) {
            rightmost = x;
            ++inked_columns;
            crossing_columns += runs >= 2 ? 1 : 0;
        }
    }
    if (rightmost < image.width() - 3) {
        return ::testing::AssertionFailure() << "the ink ends at column " << rightmost << " of " << image.width();
    }
    if (groups < letters - 2 || groups > letters + 2) {
        return ::testing::AssertionFailure() << groups << " groups of inked columns for " << letters << " letters";
    }
    if (crossing_columns * 10 < inked_columns) {
        return ::testing::AssertionFailure() << "only " << crossing_columns << " of " << inked_columns
                                             << " inked columns cross ink twice";
    }
    return ::testing::AssertionSuccess();
}

// Soft vertical colour bands: every column one colour, coloured rather than
// grey, dark, the hue moving across the picture and the brightness rising and
// falling in bands (three of them).
::testing::AssertionResult shows_soft_colour_bands(const QImage& image)
{
    std::vector<QColor> columns;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb top = image.pixel(x, 0);
        for (int y = 1; y < image.height(); ++y) {
            if (image.pixel(x, y) != top) {
                return ::testing::AssertionFailure() << "column " << x << " changes colour at row " << y;
            }
        }
        columns.emplace_back(top);
    }
    double brightness = 0;
    for (const QColor& colour : columns) {
        if (colour.hsvSaturationF() < 0.3F || colour.valueF() > 0.5F) {
            return ::testing::AssertionFailure() << "a column of " << colour.name().toStdString()
                                                 << " is grey or bright";
        }
        brightness += colour.valueF();
    }
    brightness /= static_cast<double>(columns.size());
    const int hue_left = columns[columns.size() / 8].hsvHue();
    const int hue_right = columns[columns.size() * 7 / 8].hsvHue();
    if (std::abs(hue_right - hue_left) < 60) {
        return ::testing::AssertionFailure() << "the hue moves only from " << hue_left << " to " << hue_right;
    }
    int crossings = 0;
    for (std::size_t x = 1; x < columns.size(); ++x) {
        crossings += (columns[x - 1].valueF() < brightness) != (columns[x].valueF() < brightness) ? 1 : 0;
    }
    if (crossings < 5 || crossings > 7) {
        return ::testing::AssertionFailure() << "the brightness crosses its mean " << crossings << " times";
    }
    return ::testing::AssertionSuccess();
}

// What the logos' maker once drew: white bars 8 wide, 12 apart, from the
// left; or the same ending at the right edge.
QImage white_bars(QSize size, bool from_right)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int x = 0; x < size.width() - 8; x += 12) {
        painter.fillRect(from_right ? size.width() - 8 - x : x, 3, 8, size.height() - 6, Qt::white);
    }
    return image;
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Dark grey noise, a column at a time: each column one colour, none coloured.
QImage grey_columns(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int x = 0; x < size.width(); ++x) {
        const int grey = 20 + (x * 37) % 60;
        for (int y = 0; y < size.height(); ++y) {
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return image;
}

class ScreenPictures : public qml_fixture {};

TEST_F(ScreenPictures, TheHostLogosAreTheHostsNamesAndBarsAreNot)
{
    const struct {
        const char* name;
        int letters;
    } logos[] = {{"logoPlenaraTamsor.webp", 13}, {"logoGrovenz.webp", 7}};
    for (const auto& logo : logos) {
        SCOPED_TRACE(logo.name);
        const QImage image = picture(logo.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(reads_as_a_name(image, logo.letters));
        EXPECT_FALSE(reads_as_a_name(white_bars(image.size(), false), logo.letters));
        EXPECT_FALSE(reads_as_a_name(white_bars(image.size(), true), logo.letters));
        EXPECT_FALSE(reads_as_a_name(filled(image.size(), Qt::white), logo.letters));
    }
}

TEST_F(ScreenPictures, TheDefaultDawBannerIsSoftColourBandsAndADarkPictureIsNot)
{
    const QImage banner = picture("dawBanner.webp");
    ASSERT_FALSE(banner.isNull());
    EXPECT_TRUE(shows_soft_colour_bands(banner));
    EXPECT_FALSE(shows_soft_colour_bands(filled(banner.size(), QColor(20, 30, 60))));
    EXPECT_FALSE(shows_soft_colour_bands(grey_columns(banner.size())));
    EXPECT_FALSE(shows_soft_colour_bands(picture("bannerFallback.webp")));
    EXPECT_FALSE(shows_soft_colour_bands(picture("abletonBannerImage.webp")));
}

}  // namespace
}  // namespace vq::odr::renderer
