/*
 * Checks the smaller QML components one by one, by creating each from a short snippet and reading
 * its properties and child items. Most are driven through properties or a view model and read back
 * at once, since bindings update during the call. Tables of rows cover components with several
 * cases, reusing one object so that the changes between cases are exercised too. Child items are
 * often reached by position, so these tests depend on the order of items in the QML. Models are
 * declared before the component that uses them and so outlive it.
 */
#include "qml/testing/qml_fixture.hpp"

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"

#include <QQuickItem>

namespace vq::odr::renderer {
namespace {

using testing::qml_fixture;

using SmallComponents = qml_fixture;

TEST_F(SmallComponents, TarnIconIsOneGlyphOfTheIconFontBrightWhileSelected)
{
    const auto object = create("import TarnCore 1.0\nTarnIcon {}\n");
    ASSERT_NE(object, nullptr) << error;
    // This code point lies in Unicode's private use area, where a character has no standard shape,
    // so the font's name below matters as much as the text.
    EXPECT_EQ(object->property("text").toString(), QString(QChar(0xE90B)));
    EXPECT_EQ(object->property("font").value<QFont>().family(), "HW-System-Icons");
    EXPECT_EQ(object->property("font").value<QFont>().pixelSize(), 24);
    EXPECT_EQ(object->property("color").value<QColor>(), QColor("#323232"));
    object->setProperty("selected", true);
    EXPECT_EQ(object->property("color").value<QColor>(), QColor("#ededed"));
}

TEST_F(SmallComponents, PageNumberShowsCurrentOfTotalThirtyWiderThanTheText)
{
    const auto object = create("import TarnCore 1.0\nPageNumber { currentPage: 2; numberOfPages: 5 }\n");
    ASSERT_NE(object, nullptr) << error;
    auto* label = qobject_cast<QQuickItem*>(object.get())->childItems().value(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), "2/5");
    // Compared with the label's own size, so the check holds whatever the font's metrics are.
    EXPECT_DOUBLE_EQ(object->property("width").toDouble(), label->implicitWidth() + 30);
    EXPECT_DOUBLE_EQ(object->property("height").toDouble(), label->implicitHeight());
    EXPECT_EQ(label->property("color").value<QColor>(), QColor("#7c7c7c"));
}

TEST_F(SmallComponents, VerticalDividerIsOnePixelWide)
{
    const auto object = create("import TarnCore 1.0\nVerticalDivider { size: 40 }\n");
    ASSERT_NE(object, nullptr) << error;
    EXPECT_DOUBLE_EQ(object->property("width").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(object->property("height").toDouble(), 40.0);
}

// One case for the indicator: what is set, then what it should report.
struct indicator_row {
    double value;
    double low;
    double high;
    bool bipolar;
    // Position in the range from 0 to 1: (-12 + 24) / 48 = 0.25 for the last row of the table.
    double normalized;
    // Runs over the lower half, so it is twice the normalized value, up to 1: 0.25 gives 0.5. The
    // bar is inverted, so 1 means nothing is shown.
    double lower_bar;  // bipolar only
    // Runs over the upper half, so it is twice the part above the middle: 0.75 gives 0.5, and 0.5
    // or less gives 0.
    double upper_bar;
};

TEST_F(SmallComponents, ContinuousValueIndicatorNormalisesAndGrowsFromTheCentreWhenBipolar)
{
    const indicator_row rows[] = {
        {0.25, 0, 1, false, 0.25, 0, 0},
        {5, 5, 5, false, 0.5, 0, 0},     // a degenerate range shows the middle
        {0.5, 0, 1, true, 0.5, 1, 0},    // exactly at the middle both bars are empty
        {0.25, 0, 1, true, 0.25, 0.5, 0},
        {0.75, 0, 1, true, 0.75, 1, 0.5},
        {-12, -24, 24, true, 0.25, 0.5, 0},
    };
    const auto object = create("import TarnCore 1.0\nContinuousValueIndicator {}\n");
    ASSERT_NE(object, nullptr) << error;
    EXPECT_DOUBLE_EQ(object->property("width").toDouble(), 126.0);
    EXPECT_DOUBLE_EQ(object->property("height").toDouble(), 4.0);
    // Found by object name, which the QML therefore has to keep.
    auto* lower = object->findChild<QQuickItem*>("lowerBar");
    auto* upper = object->findChild<QQuickItem*>("upperBar");
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    for (const indicator_row& row : rows) {
        SCOPED_TRACE(row.value);
        object->setProperty("bipolar", row.bipolar);
        // Range and value are set one after the other, so the object passes through mixed states;
        // it is read once all three properties belong to this row.
        object->setProperty("valueRange", QVariantList{row.low, row.high});
        object->setProperty("value", row.value);
        EXPECT_DOUBLE_EQ(object->property("normalizedValue").toDouble(), row.normalized);
        // In bipolar mode each half gets its own bar: two of 60 leave 6 of the 126 over.
        EXPECT_DOUBLE_EQ(object->property("barWidth").toDouble(), row.bipolar ? 60.0 : 126.0);
        if (row.bipolar) {
            EXPECT_TRUE(lower->isVisible());
            EXPECT_DOUBLE_EQ(lower->property("value").toDouble(), row.lower_bar);
            EXPECT_DOUBLE_EQ(upper->property("value").toDouble(), row.upper_bar);
            // The lower bar is drawn inverted: its bar colour is the background.
            EXPECT_EQ(lower->property("color").value<QColor>(), QColor("#323232"));
        } else {
            // With a single bar the lower one is hidden, and the zeros in the row's last two
            // fields are not compared.
            EXPECT_FALSE(lower->isVisible());
        }
    }
}

TEST_F(SmallComponents, TarnDialogShowsTitleAndDescriptionWhileShowing)
{
    Dialog dialog;
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
TarnDialog { width: 1280; height: 480 }
)",
                               {{"dialogModel", QVariant::fromValue(&dialog)}});
    ASSERT_NE(object, nullptr) << error;
    auto* item = qobject_cast<QQuickItem*>(object.get());
    auto* column = item->childItems().value(0);
    auto* title = column->childItems().value(0);
    auto* description = column->childItems().value(1);
    // A new dialog model is not showing, so the item starts hidden without any call.
    EXPECT_FALSE(item->isVisible());

    dialog.setScreenText("Save template?", "");
    dialog.setShowing(true);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(title->property("text").toString(), "Save template?");
    EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 32);
    // isVisible() is also false when a parent is hidden, so this says something about the empty
    // description only because the dialog is already showing.
    EXPECT_FALSE(description->isVisible());
    // Changes the text while the dialog is open: the description must appear without showing the
    // dialog again.
    dialog.setScreenText("Save template?", "Unsaved changes are lost.");
    EXPECT_TRUE(description->isVisible());
    EXPECT_EQ(description->property("font").value<QFont>().pixelSize(), 28);
    dialog.setShowing(false);
    EXPECT_FALSE(item->isVisible());
}

// Creates the components with null models, or with none set, as can happen before a model is
// assigned. A binding that reads a property of null without a guard logs a warning.
TEST_F(SmallComponents, MissingModelsDrawTheDefaultsWithoutWarnings)
{
    // The warning check of the fixture is the test.
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
Item {
    width: 1280; height: 480
    TarnDialog { dialogModel: null }
    ScreenButtons { viewModel: null; width: 1280 }
    ScreenButtonOverlines { buttonModel: null; color: "white" }
    ScreenButtonPluginOverlays { buttonModel: null }
    InfoBar { instanceClientState: null; mixerModel: null }
    InfoBarWithBPM { instanceClientState: null; mixerModel: null; fluxplayModel: null; width: 1280 }
    TextInput { model: null; keyboardModel: null }
    HorizontalStereoMeter {}
    ScreenButtonHeader { width: 1280 }
    StyleDummy { width: 1280; height: 480 }
}
)");
    ASSERT_NE(object, nullptr) << error;
    // Lets the event loop run briefly, so that warnings from timers and deferred work are raised
    // before the test ends.
    wait(50);
}

TEST_F(SmallComponents, PlainPropertyHeaderStartsHiddenWithPlaceholderTexts)
{
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
ScreenButtonHeader { width: 1280 }
)");
    ASSERT_NE(object, nullptr) << error;
    auto* header = qobject_cast<QQuickItem*>(object.get());
    // Each repeater comes after the items it makes: frames at 0..7, labels at 9..16.
    ASSERT_EQ(header->childItems().size(), 18);
    // The first eight children are the frame positions, then comes their repeater at 8, which
    // shifts the labels by 9. With the second repeater that makes 8 + 1 + 8 + 1 = 18. Child 1 of
    // each is the single button's item; child 0 of a label position holds the text for a dual
    // button.
    auto frame = [&](int i) { return header->childItems().value(i)->childItems().value(1); };
    auto label = [&](int i) { return header->childItems().value(9 + i)->childItems().value(1); };
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(frame(i)->isVisible()) << i;
    }
    // Indexes count from 0 but texts and property names from 1, so index 2 is button 3.
    auto* third = label(2);
    EXPECT_EQ(third->property("text").toString(), "3");
    EXPECT_EQ(header->childItems().value(9)->childItems().value(0)->property("text").toString(), "1&2");
    EXPECT_EQ(third->property("backgroundColor").value<QColor>(), QColor("black"));
    object->setProperty("button3Visible", true);
    object->setProperty("button3Selected", true);
    EXPECT_TRUE(third->isVisible());
    // Selection changes the label's background too, to the colour of a filled frame, and not just
    // the frame.
    EXPECT_EQ(third->property("backgroundColor").value<QColor>(), QColor("#2f2f2f"));
    EXPECT_EQ(third->property("padding").toInt(), 12);
    EXPECT_TRUE(frame(2)->property("selected").toBool());
    EXPECT_TRUE(frame(2)->isVisible());
}

TEST_F(SmallComponents, OverlinesJoinOverAContainerAndItsChildren)
{
    ButtonViewModel row;
    // Every button is made visible first, because a hidden button has no overline whatever its
    // plug-in flags say.
    for (int i = 0; i < 8; ++i) {
        row.setButtonVisible(i, true);
    }
    row.button(1)->setIsContainerPlugin(true);
    row.button(2)->setIsChildPlugin(true);
    row.button(3)->setIsChildPlugin(true);
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
ScreenButtonOverlines { color: "white" }
)",
                               {{"buttonModel", QVariant::fromValue(&row)}});
    ASSERT_NE(object, nullptr) << error;
    auto* overlines = qobject_cast<QQuickItem*>(object.get());
    ASSERT_EQ(overlines->childItems().size(), 9);  // eight columns and the repeater
    // Whether a column's line shows, and how far it stays clear of the column's left and right
    // edges.
    struct expected {
        bool visible;
        double left;
        double right;
    };
    // Button 1 is the container, 2 and 3 are its children. The line is inset by 2 at the outer
    // ends of the group and by 0 where columns meet, so it looks unbroken. Buttons 0 and 4 are
    // plain: their line is hidden but still has a position to compare.
    const expected columns[] = {{false, 0, 2}, {true, 2, 0}, {true, 0, 0}, {true, 0, 2}, {false, 0, 2}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* column = overlines->childItems().value(i);
        EXPECT_DOUBLE_EQ(column->x(), 159.0 * i);
        auto* overline = column->childItems().value(0);
        EXPECT_EQ(overline->isVisible(), columns[i].visible);
        auto* line = overline->childItems().value(0);
        EXPECT_DOUBLE_EQ(line->x(), columns[i].left);
        // The space left of the 159 wide column: the container's line starts at 2 and is 157 wide,
        // so 159 - 2 - 157 = 0 and it touches the next one.
        EXPECT_DOUBLE_EQ(159.0 - line->x() - line->width(), columns[i].right);
    }
    // Still flagged as a child, so visibility alone must remove its overline.
    row.setButtonVisible(2, false);
    EXPECT_FALSE(overlines->childItems().value(2)->childItems().value(0)->isVisible());
}

TEST_F(SmallComponents, PluginOverlayPicturesFollowTheButtonsIcon)
{
    ButtonViewModel row;
    // Needed before the loop: the pictures depend on the button being visible as well as on its
    // icon.
    row.setButtonVisible(0, true);
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
ScreenButtonPluginOverlay {}
)",
                               {{"buttonModel", QVariant::fromValue(row.button(0))}});
    ASSERT_NE(object, nullptr) << error;
    auto* left = object->findChild<QQuickItem*>("leftPicture");
    auto* right = object->findChild<QQuickItem*>("rightPicture");
    // Picture file names for each icon; an empty name means that side shows nothing.
    struct icon_row {
        SingleScreenButton::ButtonIcon icon;
        const char* left;
        const char* right;
    };
    const icon_row rows[] = {
        {SingleScreenButton::None, "", ""},
        {SingleScreenButton::Container, "parentRack.webp", ""},
        {SingleScreenButton::Container_Expandable, "parentRack.webp", "headerButtonPlus.webp"},
        {SingleScreenButton::Container_Collapsible, "parentRack.webp", "headerButtonMinus.webp"},
        {SingleScreenButton::VTS, "VTS.webp", ""},
        {SingleScreenButton::VTS_Editable, "VTS.webp", "headerButtonPlus.webp"},
    };
    for (const icon_row& r : rows) {
        SCOPED_TRACE(r.icon);
        // One overlay goes through the icons in turn, so a picture left over from the previous
        // icon is noticed: the minus of the collapsible container has to go when VTS follows.
        row.button(0)->setIcon(r.icon);
        EXPECT_EQ(left->isVisible(), *r.left != '\0');
        EXPECT_EQ(right->isVisible(), *r.right != '\0');
        if (*r.left != '\0') {
            EXPECT_TRUE(left->property("source").toUrl().toString().endsWith(r.left));
            // Read right after the icon is set, with no event loop in between, so the picture has
            // to load synchronously.
            EXPECT_EQ(left->property("status").toInt(), 1) << "Image.Ready";
        }
        if (*r.right != '\0') {
            EXPECT_TRUE(right->property("source").toUrl().toString().endsWith(r.right));
            // The right picture is placed by its right edge, 4 short of the column's end at 155,
            // whatever its own width is.
            EXPECT_DOUBLE_EQ(right->x() + right->width(), 159.0 - 4);
        }
    }
    // The last icon has a picture on both sides and stays set, so hiding the button is what
    // removes them.
    row.setButtonVisible(0, false);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
}

}  // namespace
}  // namespace vq::odr::renderer
