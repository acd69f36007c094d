/*
 * Reads the QML singletons for colours, fonts and icons back through Qt's meta-object system and
 * compares them with literal tables. The fixture creates one wrapper object whose properties hand
 * out the singletons, and the tests look values up by property name. The font and glyph tests then
 * ask Qt's font classes which face a family name resolves to, so they depend on the faces the
 * singletons load. The picture tests read resource paths directly, and the last test exercises a
 * bare TextStyle without the fixture.
 */
#include "qml/testing/qml_fixture.hpp"
#include "qml/text_style/text_style.hpp"

#include <QDirIterator>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QMetaProperty>
#include <QSignalSpy>
#include <gmock/gmock.h>

#include <map>
#include <set>

namespace vq::odr::renderer {
namespace {

using testing::qml_fixture;

class ScreenStyles : public qml_fixture {
protected:
    void SetUp() override
    {
        // C++ cannot name a QML singleton directly, so a small wrapper object holds a reference to
        // each; reading the references also makes the engine create the singletons.
        singletons = create(R"(
import QtQuick
import TarnCore 1.0
QtObject {
    readonly property QtObject style: Style
    readonly property QtObject fonts: TarnFonts
    readonly property QtObject icons: TarnIcons
}
)");
        ASSERT_NE(singletons, nullptr) << error;
    }

    // `name` must be one of the wrapper's property names: style, fonts or icons. Any other name
    // yields an invalid variant and so a null pointer. The returned pointer is borrowed.
    QObject* singleton(const char* name) const { return singletons->property(name).value<QObject*>(); }

    // Owns the wrapper object only; the singletons it refers to belong to the engine and outlive a
    // reset of this pointer.
    std::unique_ptr<QObject> singletons;
};

TEST_F(ScreenStyles, StyleHoldsTheColoursAndTheDerivedMargins)
{
    const QObject* style = singleton("style");
    EXPECT_EQ(style->property("contentTopMargin").toInt(), 84);
    EXPECT_EQ(style->property("infoBarTopMargin").toInt(), 60);
    EXPECT_EQ(style->property("headlineTopMargin").toInt(), 54);
    EXPECT_EQ(style->property("columnWidth8Colums").toInt(), 159);
    // QColor equality includes the alpha channel, so a translucent property with the same red,
    // green and blue would fail here.
    EXPECT_EQ(style->property("tkcyan").value<QColor>(), QColor("#18ceff"));
    EXPECT_EQ(style->property("surface04").value<QColor>(), QColor("#2f2f2f"));
    EXPECT_EQ(style->property("emphasisHigh").value<QColor>(), QColor("#ededed"));
    EXPECT_DOUBLE_EQ(style->property("translucency00").toDouble(), 0.12);
}

TEST_F(ScreenStyles, EveryFontLoaderIsReadyAndTheFamiliesAreTheLoadedFacesNames)
{
    const QObject* fonts = singleton("fonts");
    int loaders = 0;
    // Walks the properties by name suffix, so a loader added later is checked without a change
    // here, except that the count of 9 below must follow. That count also keeps the loop from
    // passing by matching nothing.
    for (int i = 0; i < fonts->metaObject()->propertyCount(); ++i) {
        const QMetaProperty property = fonts->metaObject()->property(i);
        if (QByteArray(property.name()).endsWith("Loader")) {
            ++loaders;
            const auto* loader = property.read(fonts).value<QObject*>();
            EXPECT_EQ(loader->property("status").toInt(), 1) << property.name();  // FontLoader.Ready
        }
    }
    EXPECT_EQ(loaders, 9);
    // The style table further down repeats these four family names, so a renamed face changes in
    // both places.
    EXPECT_EQ(fonts->property("roboto").toString(), "Roboto");
    EXPECT_EQ(fonts->property("robotoMono").toString(), "Roboto Mono");
    EXPECT_EQ(fonts->property("robotoMonoNum").toString(), "Roboto Mono MK3");
    EXPECT_EQ(fonts->property("museoModerno").toString(), "MuseoModerno");
}

// True when every pixel equals the top left one, stopping at the first that differs. An image
// without pixels counts as uniform, since neither loop runs.
bool uniform(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                return false;
            }
        }
    }
    return true;
}

// One expected text style. An empty `style_name` means that the style names no face, and the font
// must then resolve to Regular.
struct text_style_row {
    const char* name;
    const char* family;
    const char* style_name;
    int size;
    bool upper_case;
};

TEST_F(ScreenStyles, EachTextStyleSelectsItsLoadedFace)
{
    const text_style_row rows[] = {
        {"body14", "Roboto", "Regular", 14, false},         {"body18", "Roboto", "Regular", 18, false},
        {"body21", "Roboto", "Regular", 21, false},         {"body28", "Roboto", "Regular", 28, false},
        {"body32", "Roboto", "Regular", 32, false},         {"body36", "Roboto", "Light", 36, false},
        {"body40", "Roboto", "Light", 40, false},           {"body48", "Roboto", "Light", 48, false},
        {"body48Bold", "Roboto", "Regular", 48, false},     {"body64", "Roboto", "Light", 64, false},
        {"body144", "Roboto", "Light", 144, false},         {"caps21", "Roboto", "Regular", 21, true},
        {"boldItalic21", "Roboto", "Bold Italic", 21, false}, {"link36", "Roboto", "Medium", 36, false},
        {"mono14", "Roboto Mono", "Regular", 14, false},    {"mono24", "Roboto Mono", "Regular", 24, false},
        {"mono28", "Roboto Mono", "Regular", 28, false},    {"mono32", "Roboto Mono", "Regular", 32, false},
        {"mono40", "Roboto Mono", "Light", 40, false},      {"mono64", "Roboto Mono", "Light", 64, false},
        {"mono144", "Roboto Mono", "Light", 144, false},    {"monoNum32", "Roboto Mono MK3", "Light", 32, false},
        {"dawPlugin", "MuseoModerno", "", 54, true},
    };
    const QObject* fonts = singleton("fonts");
    for (const text_style_row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* style = fonts->property(row.name).value<QObject*>();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->property("family").toString(), row.family);
        EXPECT_EQ(style->property("styleName").toString(), row.style_name);
        EXPECT_EQ(style->property("size").toInt(), row.size);
        // The upper-casing belongs to the style and not to the text: caps21 and body21 share
        // family, face and size and differ only here.
        EXPECT_EQ(style->property("capitalization").toInt(), row.upper_case ? QFont::AllUppercase : QFont::MixedCase);

        QFont font(row.family);
        // dawPlugin has no style name, so its font is matched by family alone instead of being
        // asked for a face with an empty name.
        if (*row.style_name != '\0') {
            font.setStyleName(row.style_name);
        }
        font.setPixelSize(row.size);
        // QFont keeps whatever family was requested, while QFontInfo reports the face actually
        // matched. Only the latter reveals that Qt substituted another font for a missing one.
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), row.family);
        EXPECT_EQ(info.styleName(), *row.style_name != '\0' ? row.style_name : "Regular");
    }
}

TEST_F(ScreenStyles, IconGlyphsAreSinglePrivateUseCharactersOfTheIconFont)
{
    const QObject* icons = singleton("icons");
    const QString family = icons->property("iconsFamily").toString();
    ASSERT_EQ(family, "HW-System-Icons");
    QFont font(family);
    font.setPixelSize(24);
    const QFontMetrics metrics(font);
    // Without this check a substituted font could answer the glyph questions below in place of the
    // icon font.
    ASSERT_EQ(QFontInfo(font).family(), family);

    std::set<QString> glyphs;
    // Starting at propertyOffset() leaves out inherited properties such as objectName. What
    // remains, apart from the two names skipped below, is taken to be a glyph, so any other new
    // property needs skipping too.
    for (int i = icons->metaObject()->propertyOffset(); i < icons->metaObject()->propertyCount(); ++i) {
        const QMetaProperty property = icons->metaObject()->property(i);
        const QByteArray name = property.name();
        if (name == "iconsFamily" || name == "iconLoader") {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        const QString glyph = property.read(icons).toString();
        // A single UTF-16 unit is enough for this private use range, and the assertion also
        // protects the at(0) calls that follow.
        ASSERT_EQ(glyph.size(), 1);
        EXPECT_GE(glyph.at(0).unicode(), 0xE900);
        EXPECT_LE(glyph.at(0).unicode(), 0xE916);
        // The font may map a character to an empty glyph, so its presence and the width of its ink
        // are checked separately.
        EXPECT_TRUE(metrics.inFontUcs4(glyph.at(0).unicode()));
        EXPECT_GT(metrics.boundingRect(glyph).width(), 0);
        glyphs.insert(glyph);
    }
    // The set collapses duplicates, so two icons sharing a glyph lower the count. The range E900
    // to E916 spans 23 code points, of which 21 are expected in use.
    EXPECT_EQ(glyphs.size(), 21u);
    EXPECT_EQ(icons->property("chevronLeft").toString(), QString(QChar(0xE900)));
    EXPECT_EQ(icons->property("playAssist").toString(), QString(QChar(0xE916)));
}

// The pages centre a plug-in's name between 212 pixels from either side of a
// banner: nothing bright is drawn there that the name would cross.
TEST_F(ScreenStyles, BannersLeaveTheNameAreaFreeOfBrightMarks)
{
    const QString root = QStringLiteral(":/qt/qml/TarnCore/resources/qt/images/");
    for (const char* banner : {"keyboardArp.webp", "pluginArp.webp", "keyboardScale.webp", "pluginScale.webp",
                               "bannerFallback.webp", "dawBanner.webp", "abletonBannerImage.webp",
                               "bitwigBannerImage.webp", "digitalPerformerBanner.webp",
                               "digitalPerformerLiteBanner.webp", "cubaseBanner.png", "logicProBanner.png"}) {
        const QImage image = QImage(root + banner).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << banner;
        int bright = 0;
        for (int y = 0; y < image.height(); ++y) {
            // For a banner 1280 wide this scans columns 212 to 1067. A picture of 424 pixels or
            // less would leave no column to scan; the size test below pins the width.
            for (int x = 212; x < image.width() - 212; ++x) {
                bright += qGray(image.pixel(x, y)) > 160 ? 1 : 0;
            }
        }
        EXPECT_EQ(bright, 0) << banner;
    }
}

TEST_F(ScreenStyles, EveryPictureLoadsAtItsStatedSize)
{
    // Keys are paths relative to the image root, subdirectories included. The table is used both
    // ways: each entry must load, and each file found must have an entry.
    std::map<QString, QSize> expected = {
        {"VTS.webp", {26, 12}},
        {"parentRack.webp", {13, 12}},
        {"headerButtonPlus.webp", {13, 12}},
        {"headerButtonMinus.webp", {13, 12}},
        {"downloadL.webp", {64, 64}},
        {"statusAlertM.webp", {64, 64}},
        {"statusCheckmarkFilledM.webp", {64, 64}},
        {"downloadLAnimation.webp", {192, 64}},
        {"logoPlenaraTamsor.webp", {248, 18}},
        {"logoGrovenz.webp", {158, 18}},
        {"folderFallback.webp", {176, 88}},
        {"checkboxChecked.webp", {24, 24}},
        {"checkboxEmpty.webp", {24, 24}},
        {"midi/parameter.webp", {84, 84}},
        {"midi/touchstrip.webp", {84, 84}},
        {"midi/wheel.webp", {84, 84}},
        {"midi/pedal.webp", {42, 84}},
        {"toggleTapTempo.webp", {96, 96}},
    };
    // The same banners are listed in the test above, so a new one has to be added to both.
    for (const char* banner : {"keyboardArp.webp", "pluginArp.webp", "keyboardScale.webp", "pluginScale.webp",
                               "bannerFallback.webp", "dawBanner.webp", "abletonBannerImage.webp",
                               "bitwigBannerImage.webp", "digitalPerformerBanner.webp",
                               "digitalPerformerLiteBanner.webp", "cubaseBanner.png", "logicProBanner.png"}) {
        expected[banner] = {1280, 212};
    }
    for (const char* kind : {"complex", "default", "noise", "pwm", "saw", "saw2", "saw3", "saw4", "sine", "square",
                             "square2", "square3", "square4", "triangle", "triangle2", "triangle3", "triangle4",
                             "wavetable", "wavetable2", "wavetable3", "wavetable4"}) {
        expected[QStringLiteral("parameter/waveform/waveform_%1_1x.webp").arg(kind)] = {96, 96};
    }
    for (const char* kind : {"all_pass", "analoghi_shelf", "analoglo_shelf", "band_pass", "band_reject", "bandshelf",
                             "baxandallhi_shelf", "baxandalllo_shelf", "bell", "comb", "default", "hi_pass",
                             "low_pass", "prop_q", "resonant_lo_pass", "resonanthi_pass"}) {
        expected[QStringLiteral("parameter/filter_type/filter_type_%1_1x.webp").arg(kind)] = {96, 96};
    }
    // 18 single pictures and 12 banners make 30, then 21 waveforms and 16 filter types. A name
    // entered twice would collapse in the map and show up as a smaller total.
    ASSERT_EQ(expected.size(), 30u + 21u + 16u);

    const QString root = QStringLiteral(":/qt/qml/TarnCore/resources/qt/images/");
    std::set<QString> present;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        // Cutting off the root, with its trailing slash, turns a full path into a key such as
        // midi/wheel.webp.
        present.insert(it.next().mid(root.size()));
    }
    for (const auto& [name, size] : expected) {
        SCOPED_TRACE(name.toStdString());
        QImageReader reader(root + name);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), size);
        EXPECT_FALSE(uniform(image)) << "a blank picture";
        // Files that matched are struck off, so what is left in `present` is in the resources but
        // not in the table.
        present.erase(name);
    }
    EXPECT_THAT(present, ::testing::IsEmpty()) << "pictures nobody names";
}

TEST(TextStyle, StartsEmptyAndNotifiesOnlyChanges)
{
    TextStyle style;
    EXPECT_EQ(style.property("size").toInt(), 0);
    EXPECT_EQ(style.property("capitalization").toInt(), 0);
    EXPECT_TRUE(style.property("family").toString().isEmpty());
    EXPECT_TRUE(style.property("styleName").toString().isEmpty());

    // The spies are attached after the defaults were read, and each value is set twice: the first
    // call changes it and notifies, the second must stay silent, which gives a count of one.
    QSignalSpy size_changes(&style, &TextStyle::sizeChanged);
    QSignalSpy family_changes(&style, &TextStyle::familyChanged);
    style.setProperty("size", 28);
    style.setProperty("size", 28);
    style.setProperty("family", "Roboto");
    style.setProperty("family", "Roboto");
    EXPECT_EQ(size_changes.count(), 1);
    EXPECT_EQ(family_changes.count(), 1);
}

}  // namespace
}  // namespace vq::odr::renderer
