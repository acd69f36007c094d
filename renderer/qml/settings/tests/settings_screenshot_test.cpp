/*
 * Draws the settings page and its encoder row, grabs them as images and checks colours at computed
 * positions, next to properties of the live items. Two fixtures share one base: one builds the
 * whole page on a settings model with licence files of its own, the other builds the row alone on
 * a parameter model and a touch state. Tests change a model, grab, then probe, so an image shows
 * the state at its grab and has to be taken again after each change. The coordinates rest on a
 * page of 1280 x 480, a header of 54 and a row 142 high with columns of 159.
 */
#include "app/testing/screen_probes.hpp"
#include "qml/screen/device_display_model.hpp"
#include "qml/testing/qml_fixture.hpp"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The settings page and its encoder row drawn by Qt Quick on an X server,
// fed by the real view models, grabbed (kept as PNG files in the build
// folder) and probed.
namespace vq::odr::renderer {
namespace {

using testing::colour_at;
using testing::holds;
using testing::near;
using testing::not_uniform;

// The reference colours the probes compare with. `low` and `line` are just three steps apart in
// each channel (50 and 47), so a close match does not tell an indicator from a separator; the
// tests do that by where they look.
const QColor black(0, 0, 0);
const QColor bright(0xed, 0xed, 0xed);
const QColor medium(0x7c, 0x7c, 0x7c);
const QColor low(0x32, 0x32, 0x32);
const QColor line(0x2f, 0x2f, 0x2f);

// The item's bounds in the coordinates of `root`.
QRect rectIn(QQuickItem* root, QQuickItem* item)
{
    // Rounds outwards to whole pixels, so a fractional edge stays inside. The bottom() of a QRect
    // is its last row, hence the + 1 wherever a test needs the edge below it.
    return item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

class SettingsScreenshot : public testing::qml_fixture {
protected:
    // An existing folder is no error, so every test can ask for it. A fixture with its own SetUp
    // has to call this one before it grabs.
    void SetUp() override { std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER); }

    static QImage grab(QObject* item, const std::string& name)
    {
        return testing::grab_kept(item, VQ_SCREENSHOT_FOLDER, name);
    }

    // Declared before `display`, which is built from it; the page fixture passes the same object
    // on to its own settings model.
    std::shared_ptr<DeviceInfoModel> deviceInfo =
        std::make_shared<DeviceInfoModel>("1.2.3", "4.5", "6.7", "K61", "AB12C-DE34F-GH56I-JK78L-MN90O");
    DeviceDisplayModel display{deviceInfo};
};

// --- the page and its tabs --------------------------------------------------

class SettingsPage : public SettingsScreenshot {
protected:
    void SetUp() override
    {
        SettingsScreenshot::SetUp();
        ASSERT_TRUE(licenses.isValid());
        // Written before the model is given the folder, so the texts are there whenever it reads
        // them. A fatal failure in the helper returns from the helper only, but it still keeps the
        // test body from running.
        writeLicense("alpha", 400);
        writeLicense("beta", 300);
        // This is not the settings model inside `display`. The page takes its settings from here
        // and its view state and device data from there, so a tab has to be changed through
        // `settings`.
        settings = std::make_unique<SettingsModel>(deviceInfo, licenses.path());
        page = create("import TarnCore 1.0\nSettings { width: 1280; height: 480 }\n",
                      {{"globalViewState", QVariant::fromValue(display.globalViewState())},
                       {"settings", QVariant::fromValue(settings.get())},
                       {"deviceInfo", QVariant::fromValue(display.deviceInformation())}});
        ASSERT_NE(page, nullptr) << error;
        root = qobject_cast<QQuickItem*>(page.get());
    }

    void writeLicense(const QString& package, int lines)
    {
        ASSERT_TRUE(QDir(licenses.path()).mkpath(package));
        QFile file(licenses.path() + "/" + package + "/COPYING");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Inside this loop `line` is the counter and hides the colour of that name.
        for (int line = 0; line < lines; ++line) {
            file.write(QStringLiteral("%1 licence line %2, granted as it stands\n").arg(package).arg(line).toUtf8());
        }
    }

    QQuickItem* show(int tab)
    {
        // The tab number serves both as the view state and as the index into the names, so it must
        // be 0 to 5. The result is null when no such item was made.
        settings->setViewState(static_cast<std::uint32_t>(tab));
        return testing::item_named(root, tabNames[static_cast<std::size_t>(tab)]);
    }

    // The order is that of the view state numbers, from Hardware at 0 to License at 5; moving an
    // entry would make show() look for the wrong tab.
    static constexpr std::array<const char*, 6> tabNames{"settingsTabHardware", "settingsTabKeybed",
                                                         "settingsTabAccessMidiTemplate", "settingsTabGeneral",
                                                         "settingsTabUsageData", "settingsTabLicense"};

    // Destroyed from the bottom up: the page goes before the model it reads, and the model before
    // the folder is removed. `root` is a view into `page` and owns nothing.
    QTemporaryDir licenses;
    std::unique_ptr<SettingsModel> settings;
    std::unique_ptr<QObject> page;
    QQuickItem* root = nullptr;
};

TEST_F(SettingsPage, EachTabIsMadeWhenFirstShownAndKeptWhileHidden)
{
    // QPointers, so a tab that was destroyed while hidden reads as null and fails the comparison
    // in the last loop instead of matching by a reused address.
    std::array<QPointer<QQuickItem>, 6> made;
    settings->setViewState(5);
    settings->setViewState(0);
    for (int tab = 0; tab < 6; ++tab) {
        SCOPED_TRACE(tab);
        // Hardware was shown first; License was shown on the way.
        if (tab != 0 && tab != 5) {
            EXPECT_EQ(testing::item_named(root, tabNames[static_cast<std::size_t>(tab)]), nullptr) << "made before it was shown";
        }
        made[static_cast<std::size_t>(tab)] = show(tab);
        ASSERT_TRUE(made[static_cast<std::size_t>(tab)]);
        EXPECT_TRUE(made[static_cast<std::size_t>(tab)]->isVisible());
        const QImage image = grab(page.get(), std::string("settings_tab_") + std::to_string(tab));
        ASSERT_FALSE(image.isNull());
        // Something below the header, in the bright text colour.
        EXPECT_TRUE(holds(image, QRect(0, 54, 1280, 426), bright, 24));
        // Earlier tabs still exist at this point, so hiding is checked separately from keeping.
        for (int other = 0; other < tab; ++other) {
            EXPECT_FALSE(made[static_cast<std::size_t>(other)]->isVisible()) << other;
        }
    }
    for (int tab = 0; tab < 6; ++tab) {
        EXPECT_EQ(show(tab), made[static_cast<std::size_t>(tab)].data()) << tab;
    }

    // A hidden tab scrolls no value, whatever is touched.
    show(1);
    // Sets the lowest eight bits, so all eight encoders count as touched and only the tab's
    // visibility can hold the scrolling back.
    display.globalViewState()->erpTouchStateViewModel()->setTouchMask(0xFF);
    const auto scrolling = [](QQuickItem* tab) {
        std::vector<QQuickItem*> all;
        // A std::function because the lambda calls itself. The walk goes through hidden items too,
        // unlike a search for what is on screen, since the hidden tab is the one of interest.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // Compares the beginning only, as the QML engine adds a generated suffix to the class
            // name of a type written in QML.
            if (QString(item->metaObject()->className()).startsWith("ScrollingText")) {
                all.push_back(item);
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(tab);
        return all;
    };
    const auto hardware = scrolling(made[0]);
    // Without this an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(hardware.empty());
    for (QQuickItem* text : hardware) {
        EXPECT_FALSE(text->property("scrollingActive").toBool());
    }
    bool keybedActive = false;
    for (QQuickItem* text : scrolling(made[1])) {
        keybedActive = keybedActive || text->property("scrollingActive").toBool();
    }
    EXPECT_TRUE(keybedActive) << "the touched values of the tab shown may scroll";
}

TEST_F(SettingsPage, HeadlinesStandCentredAboveTheRowWithTheTabsOwnLines)
{
    struct expected {
        int tab;
        std::vector<int> lines;
    };
    for (const expected& c : {expected{0, {2, 4, 6}}, expected{1, {2}}}) {
        SCOPED_TRACE(c.tab);
        QQuickItem* tab = show(c.tab);
        ASSERT_NE(tab, nullptr);
        QQuickItem* headline = testing::item_named(tab, "headline");
        ASSERT_NE(headline, nullptr);
        const QImage image = grab(page.get(), "settings_headline_" + std::to_string(c.tab));
        ASSERT_FALSE(image.isNull());
        // Grows to the smallest rectangle around every bright pixel between the header, which ends
        // at 54, and the row, which begins at 480 - 142 = 338. It measures where the letters
        // really are, not where their item claims to be.
        QRect glyphs;
        for (int y = 54; y < 338; ++y) {
            for (int x = 0; x < 1280; ++x) {
                if (near(colour_at(image, x, y), bright, 40)) {
                    glyphs |= QRect(x, y, 1, 1);
                }
            }
        }
        ASSERT_FALSE(glyphs.isEmpty());
        EXPECT_NEAR(glyphs.center().x(), 640, 3);
        const QRect box = rectIn(root, headline);
        if (c.tab == 0) {
            // Centred in the room between the header and the row.
            EXPECT_EQ(box.top(), 54 + (426 - 142 - box.height()) / 2);
        } else {
            // Centred in a box of 282 from y 54.
            EXPECT_EQ(box, QRect(0, 54, 1280, 282));
            EXPECT_NEAR(glyphs.center().y(), 54 + 141, 12);
        }
        EXPECT_TRUE(box.contains(glyphs));
        // The tab's own lines through the row.
        for (const int n : c.lines) {
            EXPECT_TRUE(near(colour_at(image, 4 + 4 + 159 * n, 480 - 70), line, 3)) << n;
        }
    }

    // The Keybed tab's fourth line shows while its sixth setting does.
    KeybedSettingsModel& keybed = *settings->keybedSettingsModel();
    show(1);
    // Parameters count from 0, so 5 is the sixth setting. The probe is at x 8 + 636 = 644 and must
    // turn from black to the line colour when the setting returns.
    keybed.parameters()->parameter(5)->setVisible(false);
    EXPECT_TRUE(near(colour_at(grab(page.get(), "keybed_without_erp5"), 8 + 159 * 4, 410), black, 3));
    keybed.parameters()->parameter(5)->setVisible(true);
    EXPECT_TRUE(near(colour_at(grab(page.get(), "keybed_with_erp5"), 8 + 159 * 4, 410), line, 3));
}

TEST_F(SettingsPage, ScrollRequestsStayWithinTheLicenceTextAndAnotherLicenceStartsAtTheTop)
{
    QQuickItem* tab = show(5);
    ASSERT_NE(tab, nullptr);
    QQuickItem* view = testing::item_named(tab, "licenseText");
    ASSERT_NE(view, nullptr);
    // The furthest the text can scroll. Asserting more than 500 makes sure that the first steps
    // below are not cut off by the end.
    const double end = view->property("contentHeight").toDouble() - view->height();
    ASSERT_GT(end, 500);
    const auto contentY = [&] { return view->property("contentY").toDouble(); };
    const QRect text = rectIn(root, view);
    const QImage top = grab(page.get(), "license_top");
    ASSERT_FALSE(top.isNull());
    EXPECT_TRUE(holds(top, text, medium, 16));
    // The indicator at the top of its track.
    EXPECT_TRUE(near(colour_at(top, 1280 - 13 - 3, text.top() + 4), line, 3));

    struct step {
        float request;
        double expected;
    };
    // The requests add up at 50 pixels a unit: 1 gives 50, 2 more give 150, half a unit back gives
    // 125. Ten units back would be -375 and stop at 0; a thousand forward stop at the end, where
    // further requests change nothing.
    for (const step& s : {step{1.0F, 50}, step{2.0F, 150}, step{-0.5F, 125}, step{-10.0F, 0}, step{1000.0F, end},
                          step{1.0F, end}, step{3.0F, end}}) {
        settings->licenseModel()->scrollBy(s.request);
        EXPECT_DOUBLE_EQ(contentY(), s.expected) << s.request;
    }
    const QImage bottom = grab(page.get(), "license_end");
    EXPECT_FALSE(testing::difference(top, bottom).intersected(text).isEmpty());
    EXPECT_TRUE(near(colour_at(bottom, 1280 - 13 - 3, text.bottom() - 4), line, 3));
    // Black at the top again shows that the indicator moved and did not just grow to fill the
    // track.
    EXPECT_TRUE(near(colour_at(bottom, 1280 - 13 - 3, text.top() + 4), black, 3));

    // The next package's text from its first line.
    settings->licenseModel()->nextLicense();
    EXPECT_EQ(settings->licenseModel()->currentLicenseIndex(), 1);
    EXPECT_DOUBLE_EQ(contentY(), 0);
    const QImage next = grab(page.get(), "license_next");
    EXPECT_TRUE(near(colour_at(next, 1280 - 13 - 3, text.top() + 4), line, 3));
    EXPECT_FALSE(testing::difference(top, next).intersected(text).isEmpty()) << "another text";
}

TEST_F(SettingsPage, TheUsageDataAnswerInUseIsTheBrightOne)
{
    UsageDataModel& usage = *settings->usageDataModel();
    QQuickItem* tab = show(4);
    ASSERT_NE(tab, nullptr);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        usage.setTrackingEnabled(on);
        const QImage image = grab(page.get(), on ? "usage_data_on" : "usage_data_off");
        ASSERT_FALSE(image.isNull());
        const QRect offAnswer = rectIn(root, testing::item_named(tab, "offAnswer"));
        const QRect onAnswer = rectIn(root, testing::item_named(tab, "onAnswer"));
        EXPECT_EQ(offAnswer.left(), 19);
        // Adding 1 to bottom() gives the lower edge, so the answers end 38 above the bottom of the
        // page, at 442.
        EXPECT_EQ(offAnswer.bottom() + 1, 480 - 38);
        EXPECT_EQ(holds(image, offAnswer, bright, 24), !on);
        EXPECT_EQ(holds(image, onAnswer, bright, 24), on);
        // The answer not in use must be drawn in the medium colour, so a missing text does not
        // pass for a dimmed one.
        EXPECT_TRUE(holds(image, on ? offAnswer : onAnswer, medium, 8));
        // The question above them, the explanation at the right.
        EXPECT_TRUE(holds(image, QRect(19, offAnswer.top() - 36, 400, 36), bright, 24));
        EXPECT_TRUE(holds(image, QRect(1280 - 13 - 772, 120, 772, 260), medium, 8));
    }
}

TEST_F(SettingsPage, TheMidiTemplateTabShowsTheActiveTemplateAndFourFrames)
{
    settings->setActiveMidiTemplate("Studio Keys");
    QQuickItem* tab = show(2);
    ASSERT_NE(tab, nullptr);
    const QImage image = grab(page.get(), "access_midi_template");
    ASSERT_FALSE(image.isNull());
    // The template's name at the left of the info bar from y 60.
    EXPECT_TRUE(holds(image, QRect(32, 60, 300, 56), bright, 24));
    // Four frames of 180 x 176, 8 apart, centred: their borders, a label
    // inside each and a white drawing above its bottom.
    const int left = (1280 - 744) / 2;
    const int top = (480 - 176) / 2;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const int x = left + frame * 188;
        EXPECT_TRUE(near(colour_at(image, x, top + 88), line, 3));
        // Offset 179 is the last pixel of a frame 180 wide; 4 pixels left of a frame is the
        // background beside it, which must be black.
        EXPECT_TRUE(near(colour_at(image, x + 179, top + 88), line, 3));
        EXPECT_TRUE(near(colour_at(image, x - 4, top + 88), black, 3));
        EXPECT_TRUE(holds(image, QRect(x + 10, top + 27, 160, 24), bright, 24));
        EXPECT_TRUE(holds(image, QRect(x + 10, top + 176 - 23 - 84, 160, 84), bright, 8));
    }
    // The pictures, 84 x 84 in the middle of their frames: the knob's two
    // concentric circles and the horizontal touch strip's outline.
    const struct {
        int frame;
        QPoint at;
        // Points are relative to the picture. Those with `drawn` false must be black, which tells
        // an outline from a filled shape.
        bool drawn;
    } pictures[] = {{0, {41, 5}, true},    {0, {41, 14}, false}, {0, {41, 25}, true}, {0, {41, 41}, false},
                    {0, {78, 41}, true},   {0, {10, 10}, false}, {2, {5, 41}, true},  {2, {78, 41}, true},
                    {2, {41, 33}, true},   {2, {41, 50}, true},  {2, {41, 41}, false}, {2, {41, 20}, false},
                    {2, {41, 64}, false}};
    for (const auto& [frame, at, drawn] : pictures) {
        // The picture starts (180 - 84) / 2 = 48 from the left of its frame and ends 23 above the
        // bottom. Point 5,41 in frame 2 is the pixel 697,262.
        const QPoint pixel = QPoint(left + frame * 188 + 48, top + 176 - 23 - 84) + at;
        EXPECT_TRUE(near(colour_at(image, pixel.x(), pixel.y()), drawn ? bright : black, drawn ? 40 : 8))
            << "frame " << frame << " at " << at.x() << "," << at.y();
    }
    // The way to the template browser below them.
    EXPECT_TRUE(holds(image, QRect(0, top + 176, 1280, 480 - top - 176), bright, 24));
}

// --- the encoder row ----------------------------------------------------------

class SettingsRow : public SettingsScreenshot {
protected:
    void SetUp() override
    {
        SettingsScreenshot::SetUp();
        row = create("import TarnCore 1.0\nSettingsParameterRow { width: 1272 }\n",
                     {{"parameters", QVariant::fromValue(&parameters)}, {"touchState", QVariant::fromValue(&touch)}});
        ASSERT_NE(row, nullptr) << error;
    }

    // Slot `index` with the section name, a name and a discrete value.
    DiscreteErpValueModel* place(int index, const QString& section, bool visible, int steps = 10)
    {
        // Sets every field that the section tests depend on, so placing a slot again leaves
        // nothing of an earlier case behind. The default of 10 steps is below the fifty at which
        // the continuous bar begins.
        ErpParameter& parameter = *parameters.parameter(index);
        parameter.setSectionName(section);
        parameter.setName(QStringLiteral("P%1").arg(index));
        auto* value = new DiscreteErpValueModel;
        value->setNumValues(steps);
        value->setValueString(QStringLiteral("v%1").arg(index), "");
        parameter.setValue(value, true);
        parameter.setVisible(visible);
        return value;
    }

    QQuickItem* rowItem() const { return qobject_cast<QQuickItem*>(row.get()); }

    // The row holds pointers to both models, so they are declared before it and outlive it.
    ErpRowModel parameters;
    ErpTouchStateViewModel touch;
    std::unique_ptr<QObject> row;
};

// Line N at N columns from the row's left, 4 in.
bool lineShown(const QImage& image, int n)
{
    return near(colour_at(image, 4 + 159 * n, 100), line, 3);
}

// Section names in the caps text style at the top of column N.
bool sectionShown(const QImage& image, int n)
{
    // Starts 16 into the column and is 120 wide, so for column 1 it covers 175 to 294 and ends
    // before column 2 at 318.
    return holds(image, QRect(159 * n + 16, 0, 120, 26), medium, 16);
}

TEST_F(SettingsRow, SectionNamesAndTheirLinesBeginEachSection)
{
    struct slot {
        const char* section;
        bool visible;
    };
    struct chain {
        const char* name;
        std::array<slot, 8> columns;
        std::array<bool, 8> shown;  // the section name over the column
    };
    const std::vector<chain> cases{
        {"a new name begins a section, the same name continues it",
         {{{"X", true}, {"A", true}, {"B", true}, {"B", true}, {"B", true}, {"", true}, {"B", true}, {"B", true}}},
         {true, true, true, false, false, false, true, false}},
        {"a hidden setting passes on the name before it",
         {{{"X", true}, {"A", true}, {"B", false}, {"A", true}, {"C", false}, {"C", true}, {"X", true}, {"X", false}}},
         {true, true, false, false, false, true, true, false}},
        {"the first setting's name shows even while it is hidden",
         {{{"X", false}, {"X", true}, {"Y", true}, {"Y", true}, {"Y", true}, {"Y", true}, {"Y", true}, {"Y", true}}},
         {false, false, true, false, false, false, false, false}},
    };
    for (const chain& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < 8; ++n) {
            place(n, c.columns[static_cast<std::size_t>(n)].section, c.columns[static_cast<std::size_t>(n)].visible);
        }
        const QImage image = grab(row.get(), "settings_row_sections");
        ASSERT_FALSE(image.isNull());
        for (int n = 0; n < 8; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(sectionShown(image, n), c.shown[static_cast<std::size_t>(n)]);
            // Column 0 has no line even where its section name shows; the check after the loop
            // covers it.
            if (n > 0) {
                EXPECT_EQ(lineShown(image, n), c.shown[static_cast<std::size_t>(n)]);
            }
        }
        EXPECT_FALSE(lineShown(image, 0));
    }
}

TEST_F(SettingsRow, ASettingTakesTheNextColumnWhileTheNextIsHidden)
{
    for (int n = 0; n < 8; ++n) {
        place(n, "S", true);
    }
    parameters.parameter(3)->setValueString(QStringLiteral("A long value that runs far to the right"), "");
    // Blanks the neighbour but leaves it visible, so bright pixels in its column can only come
    // from the long value of column 3.
    parameters.parameter(4)->setName(QString());
    parameters.parameter(4)->setValueString(QString(), "");
    row->setProperty("crop", true);

    // The value line of column 4, where only a widened column 3 writes.
    const QRect beyond(159 * 4 + 8, 60, 110, 50);
    const QImage narrow = grab(row.get(), "settings_row_narrow");
    ASSERT_FALSE(narrow.isNull());
    EXPECT_FALSE(holds(narrow, beyond, bright, 40));
    // Proves that the value is drawn in its own column, so the dark area beyond it means clipped
    // and not missing.
    EXPECT_TRUE(holds(narrow, QRect(159 * 3 + 16, 60, 127, 50), bright, 40));

    parameters.parameter(4)->setVisible(false);
    const QImage wide = grab(row.get(), "settings_row_wide");
    EXPECT_TRUE(holds(wide, beyond, bright, 40));
}

TEST_F(SettingsRow, ThePageNumberShowsAboveOnePageForACurrentPageAmongThem)
{
    struct paging {
        int current;
        int count;
        bool shown;
    };
    // Pages count from 0 and the number needs more than one page with the current one among them:
    // 2 of 5 shows, while -1 and 5 of 5 are out of range and 0 of 1 is a single page.
    for (const paging& p : {paging{2, 5, true}, paging{0, 1, false}, paging{-1, 5, false}, paging{5, 5, false},
                            paging{0, 2, true}}) {
        SCOPED_TRACE(std::to_string(p.current) + "/" + std::to_string(p.count));
        parameters.setNumPages(p.count);
        parameters.setCurrentPage(p.current);
        const QImage image = grab(row.get(), "settings_row_page_number");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(holds(image, QRect(1272 - 20 - 60, 0, 60, 28), medium, 16), p.shown);
    }
}

TEST_F(SettingsRow, BelowFiftyStepsATouchedValueShowsTheSteppedBarFromFiftyTheContinuousOne)
{
    struct threshold {
        int steps;
        bool continuous;
    };
    parameters.parameter(0)->setName("Level");
    parameters.parameter(0)->setVisible(true);
    // 49 and 50 stand on either side of the change; 101 and 7 check that the choice holds further
    // away.
    for (const threshold& t : {threshold{49, false}, threshold{50, true}, threshold{101, true}, threshold{7, false}}) {
        SCOPED_TRACE(t.steps);
        auto* value = new DiscreteErpValueModel;
        value->setNumValues(t.steps);
        // A fifth of the range, rounded down: 9, 10, 20 and 1. The value is above zero, so a
        // continuous bar has a filled part at its left end.
        value->setValue(t.steps / 5);
        value->setValueString(QStringLiteral("%1").arg(t.steps / 5), "");
        parameters.parameter(0)->setValue(value, true);

        // The mask is still set from the previous round, so it is cleared to get a picture without
        // an indicator.
        touch.setTouchMask(0);
        const QImage untouched = grab(row.get(), "settings_row_untouched");
        ASSERT_FALSE(untouched.isNull());
        // Below the value line.
        const int below = rectIn(rowItem(), testing::item_named(rowItem(), "value")).bottom() + 1;
        // From under the value text to the bottom of the row at 142, in the first column only, so
        // neither the name nor the value can be taken for a bar.
        const QRect indicators(0, below, 159, 142 - below);
        EXPECT_FALSE(holds(untouched, indicators, low, 3)) << "no indicator while not touched";

        // Bit 0 stands for the first encoder, the one whose parameter was just set.
        touch.setTouchMask(1);
        const QImage touched = grab(row.get(), "settings_row_touched_" + std::to_string(t.steps));
        EXPECT_TRUE(holds(touched, indicators, low, 3));
        // A continuous bar is filled from its left end; the stepped bar and
        // the dots show the value at its place.
        QRect bar;
        for (int y = indicators.top(); y <= indicators.bottom(); ++y) {
            for (int x = 0; x < 159; ++x) {
                // Both colours count, the unfilled and the filled one, so the rectangle covers the
                // whole indicator whatever its value.
                if (near(colour_at(touched, x, y), low, 3) || near(colour_at(touched, x, y), medium, 3)) {
                    bar |= QRect(x, y, 1, 1);
                }
            }
        }
        ASSERT_FALSE(bar.isEmpty());
        // One pixel inside the left end: medium there means filled from the start, which only the
        // continuous bar is at this value.
        const QColor start = colour_at(touched, bar.left() + 1, bar.center().y());
        EXPECT_EQ(near(start, medium, 3), t.continuous) << bar.left();
        // The continuous bar must start at 16 and the stepped one with 49 steps at 15. With 7
        // steps no position is demanded.
        EXPECT_EQ(bar.left(), t.continuous ? 16 : (t.steps > 7 ? 15 : bar.left()));
    }

    // A plain text value never shows an indicator.
    parameters.parameter(0)->setValue(new BaseErpValueModel, true);
    touch.setTouchMask(1);
    // Measured again, because the value item now shows another kind of value. The touch stays on,
    // so the missing indicator is due to the value and not to the mask.
    const int below = rectIn(rowItem(), testing::item_named(rowItem(), "value")).bottom() + 1;
    EXPECT_FALSE(holds(grab(row.get(), "settings_row_text"), QRect(0, below, 159, 142 - below), low, 3));
}

}  // namespace
}  // namespace vq::odr::renderer
