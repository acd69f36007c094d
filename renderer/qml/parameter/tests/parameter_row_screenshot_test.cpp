/*
 * Drives a row of eight columns through its view models and checks the outcome both as item
 * visibility and as pixels. The usual path is to place a value model in a slot, set the touch
 * mask, grab the image and probe rectangles given in column coordinates. Touch is a bit mask with
 * bit 0 for the first column, and it decides which extra drawings a column shows. In the bars, the
 * low colour marks unlit parts and the medium colour the lit ones. The fixture holds the row and
 * touch models, so a test can change them after the QML is loaded and simply grab again.
 */
#include "qml/parameter/tests/parameter_screen.hpp"

#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"

#include <gmock/gmock.h>

#include <array>
#include <set>
#include <string>
#include <vector>

// The row of eight encoder columns drawn on an X server and probed: the
// section names and their lines, the page number, and each parameter
// style's drawing untouched and touched, fed through the row's view models.
namespace vq::odr::renderer {
namespace {

using namespace testing;

// Eight columns of 160 fill the 1280 pixels of the row exactly.
constexpr int column_width = 160;

// A region of column `column`, given in the column's own pixels.
QRect in_column(int column, QRect region)
{
    // Only x moves: the dial at (32, 96) in column 2 becomes (352, 96) in the image.
    return region.translated(column * column_width, 0);
}

// Where each drawing of a column lies.
const QRect name_line(8, 42, 144, 32);
// This area overlaps those of the dial, the power button and the item list, so pixels found in it
// do not tell by themselves which drawing made them.
const QRect value_text(8, 120, 144, 48);
// The inner part of the dial's square, where a value text would appear if one were drawn there.
const QRect dial_centre(50, 126, 60, 36);
const QRect dial(32, 96, 96, 96);
// Centred in the column: 15 pixels are left free on each side of the 130 wide bar.
const QRect continuous_bar(15, 191, 130, 4);
// Spans the full column width and is taller than the continuous bar, so it takes in the dots
// wherever they are centred.
const QRect discrete_bar(0, 189, 160, 8);
const QRect power_button(59, 123, 42, 42);
const QRect item_list(8, 74, 144, 126);

// The runs of lit pixels along the discrete bar's middle line.
int lit_runs(const QImage& image, int column, int y = 193)
{
    // A run is counted at its first lit pixel after a dark one. Five separate dots give 5, an
    // unbroken bar gives 1 and a dark line gives 0.
    int runs = 0;
    bool inside = false;
    for (int x = column * column_width; x < (column + 1) * column_width; ++x) {
        // Anything further than 4 from black counts as lit, whatever its colour, so lit and unlit
        // dots are counted alike.
        const bool lit = !near(image.pixelColor(x, y), black, 4);
        runs += lit && !inside ? 1 : 0;
        inside = lit;
    }
    return runs;
}

class ParameterRowScreen : public parameter_screen {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(show(R"(
import QtQuick
import TarnCore 1.0
ParameterRow { dialColor: "#19e5a0" }
)",
                         {{"parameterModel", QVariant::fromValue(&row)}, {"touchState", QVariant::fromValue(&touch)}},
                         {1280, 208}))
            << error;
    }

    // The index must be that of an existing slot, 0 to 7 in these tests, because the pointer is
    // dereferenced without a check.
    ErpParameter& slot(int index) { return *row.parameter(index); }
    // Shows a value of the class in the slot, visible, under `name`.
    template <class Value>
    Value& place(int index, const QString& name = {})
    {
        // The new value is put in the slot first and returned by reference, so a test goes on
        // changing a value that is already on show. The row has to follow those later changes.
        auto* value = new Value;
        slot(index).setValue(value, true);
        slot(index).setName(name);
        slot(index).setVisible(true);
        return *value;
    }
    QQuickItem* column(int index) { return named(QStringLiteral("parameter%1").arg(index)); }
    // The search starts at the column, because the columns use the same object names for their
    // drawings. Qt reports an item as visible only if its ancestors are too, so a drawing inside a
    // hidden parent counts as not shown.
    bool shows(int index, const char* drawing) { return named(drawing, column(index))->isVisible(); }

    ErpRowModel row;
    ErpTouchStateViewModel touch;
};

// A section is shown over a column as its name and a line at its left.
TEST_F(ParameterRowScreen, SectionNamesShowWhereARunOfVisibleParametersBegins)
{
    struct column_case {
        QString section;
        bool visible;
    };
    struct chain_case {
        const char* what;
        std::array<column_case, 8> columns;
        // The columns expected to show a name. The rest must show neither name nor line.
        std::set<int> shown;
    };
    const column_case blank{"", true};
    // A name shows where a visible column's section differs from the last non-blank one before it.
    // In the last case Osc shows at 2, Amp at 4, and Osc again at 7, since Amp was the last name
    // seen across the blank column 6.
    const std::vector<chain_case> cases{
        {"three in Filter, two in Env",
         {{{"Filter", true}, {"Filter", true}, {"Filter", true}, {"Env", true}, {"Env", true}, blank, blank, blank}},
         {0, 3}},
        {"a blank name keeps the run",
         {{{"A", true}, blank, {"A", true}, blank, blank, blank, blank, blank}},
         {0}},
        {"blank after trimming keeps it too",
         {{{"A", true}, {"  ", true}, {"A", true}, blank, blank, blank, blank, blank}},
         {0}},
        {"an invisible one of the same section keeps the run",
         {{{"A", true}, {"A", false}, {"A", true}, blank, blank, blank, blank, blank}},
         {0}},
        {"an invisible one of another section ends it, and shows nothing itself",
         {{{"A", true}, {"B", false}, {"A", true}, blank, blank, blank, blank, blank}},
         {0, 2}},
        {"a first section after blank columns",
         {{blank, blank, {"Osc", true}, {"Osc", true}, {"Amp", true}, {"Amp", true}, blank, {"Osc", true}}},
         {2, 4, 7}},
    };
    for (const chain_case& c : cases) {
        SCOPED_TRACE(c.what);
        // All eight slots are rewritten for each case, so no section or visibility is left over
        // from the previous one.
        for (int i = 0; i < 8; ++i) {
            slot(i).setSectionName(c.columns[i].section);
            slot(i).setVisible(c.columns[i].visible);
        }
        const std::set<int>& expected = c.shown;
        const QImage image = grab("sections");
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const bool shown = expected.contains(i);
            EXPECT_EQ(named(QStringLiteral("section%1").arg(i))->property("sectionVisible").toBool(), shown);
            // The probe stops at x 158 of the column, leaving out its last pixel, where the next
            // column's line is drawn.
            EXPECT_EQ(holds(image, in_column(i, QRect(20, 10, 139, 24)), medium, 30), shown) << "the name";
            // The line of column i is at i * 160 - 1, the last pixel of the column to its left.
            // For column 0 that would be -1, outside the image.
            if (i > 0) {
                EXPECT_EQ(near(image.pixelColor(i * column_width - 1, 100), divider, 2), shown) << "the line";
                EXPECT_EQ(near(image.pixelColor(i * column_width - 1, 205), divider, 2), shown) << "full height";
            }
        }
    }
}

TEST_F(ParameterRowScreen, ThePageNumberShowsOnlyAboveOnePage)
{
    const QRect corner(1100, 10, 160, 30);
    row.setNumPages(1);
    row.setCurrentPage(0);
    QImage image = grab("one_page");
    EXPECT_FALSE(named("pageNumber")->isVisible());
    EXPECT_FALSE(not_uniform(image, corner));

    row.setNumPages(5);
    // The current page counts from 0, so page 2 of 5 is written as "3/5".
    row.setCurrentPage(2);
    image = grab("page_3_of_5");
    EXPECT_TRUE(named("pageNumber")->isVisible());
    EXPECT_TRUE(holds(image, corner, medium, 30));
    std::vector<std::string> texts;
    for (QQuickItem* text : visible_items(named("pageNumber"), "QQuickText")) {
        texts.push_back(text->property("text").toString().toStdString());
    }
    EXPECT_THAT(texts, ::testing::ElementsAre("3/5"));

    // A current page outside the pages (none is -1) shows no number.
    for (const int page : {-1, 5, 9}) {
        SCOPED_TRACE(page);
        // The row still has five pages from above, so 5 is the first index past the end and 9 is
        // well beyond it.
        row.setCurrentPage(page);
        image = grab("page_out_of_range");
        EXPECT_FALSE(named("pageNumber")->isVisible());
        EXPECT_FALSE(not_uniform(image, corner));
    }
}

// One column of each style, untouched and touched: what each shows.
TEST_F(ParameterRowScreen, EachStyleShowsItsDrawingsUntouchedAndTouched)
{
    // Slots 0 to 7 each get a different style, in the same order as the table of expected looks
    // below.
    auto& knob = place<KnobErpValueModel>(0, "Cutoff");
    knob.setValue(0.75F);
    knob.setValueString("75 %", "75 percent");
    auto& value = place<ValueErpValueModel>(1, "Level");
    value.setValue(0.5F);
    value.setValueString("-6 dB", "");
    auto& discrete = place<DiscreteErpValueModel>(2, "Mode");
    discrete.setNumValues(5);
    // Index 2 is the third of five steps; the check of the third dot further down depends on it.
    discrete.setValue(2);
    discrete.setValueString("Three", "");
    place<NoteRangeErpValue>(3, "Root").setNote(64, 0, 128);
    auto& toggle = place<ToggleErpValueModel>(4, "Sync");
    toggle.setOn(true);
    place<PowerToggleErpValueModel>(5, "Power").setOn(true);
    place<IconToggleErpValueModel>(6, "Tap").setOn(true);
    auto& menu = place<MenuErpValueModel>(7, "Wave");
    menu.setItemsAndIcons({"Sine", "Saw", "Square"}, {});
    // Makes "Saw" current, which leaves "Sine" for the row above it. The two row checks at the end
    // rely on this.
    menu.setValue(1);

    struct look {
        std::set<std::string> untouched;
        std::set<std::string> touched;
    };
    // Touching adds a bar to most styles. The dial looks the same in both states, and the menu
    // swaps its value text for the item list.
    const std::array<look, 8> looks{{
        {{"nameLine", "dial"}, {"nameLine", "dial"}},
        {{"nameLine", "valueText"}, {"nameLine", "valueText", "continuousBar"}},
        {{"nameLine", "valueText"}, {"nameLine", "valueText", "discreteBar"}},
        {{"nameLine", "valueText"}, {"nameLine", "valueText", "continuousBar"}},
        {{"nameLine", "valueText"}, {"nameLine", "valueText", "discreteBar"}},
        {{"nameLine", "powerButton"}, {"nameLine", "powerButton", "discreteBar"}},
        {{"nameLine", "icon"}, {"nameLine", "icon", "discreteBar"}},
        {{"nameLine", "valueText"}, {"nameLine", "itemList"}},
    }};
    const char* drawings[] = {"nameLine", "valueText", "dial",   "powerButton",
                              "continuousBar", "itemList", "icon", "discreteBar"};
    // Where each drawing shows what colour.
    const auto probe = [&](const QImage& image, int index, const std::string& drawing) {
        // Text is matched with a tolerance of 40, dials and symbols with 10 and the flat bars with
        // 4. The bars are searched for the unlit colour, which the values chosen above leave on
        // each of them.
        if (drawing == "nameLine") {
            return holds(image, in_column(index, name_line), high, 40);
        }
        if (drawing == "valueText") {
            return holds(image, in_column(index, value_text), mint, 40);
        }
        if (drawing == "dial" || drawing == "icon") {
            return holds(image, in_column(index, dial), mint, 10);
        }
        if (drawing == "powerButton") {
            return holds(image, in_column(index, power_button), mint, 10);
        }
        if (drawing == "continuousBar") {
            return holds(image, in_column(index, continuous_bar), low, 4);
        }
        if (drawing == "discreteBar") {
            return holds(image, in_column(index, discrete_bar), low, 4);
        }
        return holds(image, in_column(index, item_list), high, 40);
    };
    // Untouched comes first and touched last, so the mask is still 0xff for the checks after the
    // loop.
    for (const bool touched : {false, true}) {
        SCOPED_TRACE(touched ? "touched" : "untouched");
        touch.setTouchMask(touched ? 0xff : 0);
        const QImage image = grab(touched ? "styles_touched" : "styles_untouched");
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const auto& expected = touched ? looks[i].touched : looks[i].untouched;
            // Goes through all the drawings and not just the expected ones, so an extra drawing
            // fails the test as well as a missing one.
            for (const char* drawing : drawings) {
                SCOPED_TRACE(drawing);
                EXPECT_EQ(shows(i, drawing), expected.contains(drawing));
                // Pixels are probed only for expected drawings: the areas overlap, so a hidden
                // drawing's area may rightly hold another's colour. Its absence is checked by
                // visibility alone.
                if (expected.contains(drawing)) {
                    EXPECT_TRUE(probe(image, i, drawing));
                }
            }
        }
        // The knob's value string is not drawn in the dial.
        EXPECT_FALSE(holds(image, in_column(0, dial_centre), mint, 40));
        EXPECT_EQ(named("nameLine", column(0))->property("showHiddenValue").toBool(), touched)
            << "the touched knob's name line shows its value";
    }
    // Touched: the toggle's and the power button's two dots, the second lit;
    // the menu's current item bright in the middle of its list.
    const QImage image = grab("styles_touched_again");
    for (int i : {4, 5, 6}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lit_runs(image, i), 2);
        // Two dots 8 wide and 8 apart take 24 pixels and start at 68. Their centres are therefore
        // near 72 and 88, and with the value on it is the second that is lit.
        EXPECT_TRUE(near(image.pixelColor(i * column_width + 88, 193), medium, 4));
        EXPECT_TRUE(near(image.pixelColor(i * column_width + 72, 193), low, 4));
    }
    // The tap symbol is a mask: the colour shows through the symbol only.
    EXPECT_TRUE(near(image.pixelColor(6 * column_width + 34, 98), black, 4)) << "around the symbol";
    // (80, 144) is the centre of the 96 pixel square that starts at (32, 96); the point checked
    // before it lies 2 pixels inside that square's corner.
    EXPECT_TRUE(near(image.pixelColor(6 * column_width + 80, 144), mint, 10)) << "the symbol";
    EXPECT_EQ(lit_runs(image, 2), 5) << "five steps, five dots";
    // Five dots take 72 pixels and start at 44, which puts the third at 76 to 83, around x 80.
    EXPECT_TRUE(near(image.pixelColor(2 * column_width + 80, 193), medium, 4)) << "the third lit";
    // The list rows are 34 high: the current one from 120 to 154, the one before it from 86 to
    // 120.
    EXPECT_TRUE(holds(image, in_column(7, QRect(8, 120, 144, 34)), high, 40)) << "the current row in the middle";
    EXPECT_TRUE(holds(image, in_column(7, QRect(8, 86, 144, 34)), medium, 40)) << "the row above it";
}

TEST_F(ParameterRowScreen, UpToSevenStepsShowDotsAndMoreASolidBar)
{
    auto& discrete = place<DiscreteErpValueModel>(0, "Steps");
    touch.setTouchMask(1);
    struct steps_case {
        int count;
        int index;
        int runs;
    };
    // Seven steps still give seven separate dots, while eight merge into a single run. No steps at
    // all draw nothing.
    for (const steps_case& c : {steps_case{7, 6, 7}, steps_case{8, 3, 1}, steps_case{2, 0, 2}, steps_case{0, 0, 0}}) {
        SCOPED_TRACE(c.count);
        discrete.setNumValues(c.count);
        discrete.setValue(c.index);
        const QImage image = grab("steps_" + std::to_string(c.count));
        EXPECT_EQ(lit_runs(image, 0), c.runs);
        if (c.count == 7) {
            // Dots 8 wide, 8 apart, centred: the seventh lit.
            EXPECT_TRUE(near(image.pixelColor(32 + 6 * 16, 193), medium, 4));
            EXPECT_TRUE(near(image.pixelColor(32, 193), low, 4));
        }
        if (c.count == 8) {
            // Either colour is accepted at the ends, since these lines check only how far the bar
            // reaches: 15 is its first pixel, 144 its last and 14 already outside.
            EXPECT_TRUE(near(image.pixelColor(15, 192), low, 4) || near(image.pixelColor(15, 192), medium, 4));
            EXPECT_TRUE(near(image.pixelColor(144, 192), low, 4) || near(image.pixelColor(144, 192), medium, 4));
            EXPECT_TRUE(near(image.pixelColor(14, 192), black, 4));
            EXPECT_TRUE(holds(image, QRect(15, 191, 130, 4), medium, 4)) << "the segment of the value";
        }
    }
}

TEST_F(ParameterRowScreen, BipolarBarsLightFromTheValueToTheCentre)
{
    // With a bipolar value 0.5 is the centre, where neither bar has a lit part.
    auto& bipolar = place<ValueErpValueModel>(0, "Pan");
    bipolar.setBipolar(true);
    touch.setTouchMask(1);
    // Left bar 15 to 76, right bar 83 to 144.
    struct bar_case {
        float value;
        std::array<QColor, 4> at;  // at 20, 70, 90, 140
    };
    // At 0.25 the light covers the inner half of the left bar, so x 70 is lit and x 20 is not. At
    // 1.0 it fills the right bar, so both 90 and 140 are lit.
    for (const bar_case& c : {bar_case{0.5F, {low, low, low, low}}, bar_case{0.25F, {low, medium, low, low}},
                              bar_case{1.0F, {low, low, medium, medium}}}) {
        SCOPED_TRACE(c.value);
        bipolar.setValue(c.value);
        const QImage image = grab("bipolar");
        const int xs[] = {20, 70, 90, 140};
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(near(image.pixelColor(xs[k], 192), c.at[k], 4)) << xs[k];
        }
        // The gap runs from 77 to 82, between the two bars, and stays dark for each of the values.
        EXPECT_TRUE(near(image.pixelColor(80, 192), black, 4)) << "the gap in the middle";
    }

    // A bipolar discrete value of ten: five steps on each side of the gap.
    auto& discrete = place<DiscreteErpValueModel>(1, "Detune");
    discrete.setBipolar(true);
    discrete.setNumValues(10);
    // The mask moves the touch from column 0 to column 1, which now has to show its bars.
    touch.setTouchMask(2);
    for (const int index : {1, 4, 7, 12}) {
        SCOPED_TRACE(index);
        discrete.setValue(index);
        const QImage image = grab("bipolar_steps");
        // Index 1 lights a segment on the left and 7 one on the right. For 4 both conditions are
        // false, and so they are for 12, which is past the ten values.
        EXPECT_EQ(holds(image, QRect(160 + 15, 191, 62, 4), medium, 4), index < 4) << "the left bar's segment";
        EXPECT_EQ(holds(image, QRect(160 + 83, 191, 62, 4), medium, 4), index >= 5 && index < 10)
            << "the right bar's segment";
    }
}

// Values that lack a property, an empty slot and indexes out of range draw
// their defaults, without a warning (the fixture fails on any).
TEST_F(ParameterRowScreen, MissingPropertiesAndIndexesOutOfRangeDrawTheirDefaults)
{
    place<ToggleErpValueModel>(0, "Toggle");
    // The slot has no value model, so the text probed below comes from the string set on the slot
    // itself.
    slot(1).setValue(nullptr, true);
    slot(1).setVisible(true);
    slot(1).setValueString("text", "");
    auto& menu = place<MenuErpValueModel>(2, "Menu");
    menu.setItemsAndIcons({"One", "Two", "Three"}, {});
    // Past the three items: the list is still drawn, but no row gets the bright colour of a
    // current item.
    menu.setValue(9);
    auto& discrete = place<DiscreteErpValueModel>(3, "Steps");
    discrete.setNumValues(5);
    // A negative index leaves the five dots in place with none of them lit.
    discrete.setValue(-3);
    // With equal bounds the range has no extent to place the note in; the bar must still show.
    place<NoteRangeErpValue>(4, "Note").setNote(20, 20, 20);
    place<KnobErpValueModel>(5, "Knob");
    touch.setTouchMask(0xff);
    const QImage image = grab("defaults");

    EXPECT_TRUE(holds(image, in_column(1, value_text), mint, 40)) << "a plain value's text";
    EXPECT_TRUE(shows(2, "itemList"));
    EXPECT_FALSE(holds(image, in_column(2, item_list), high, 40)) << "no row lit past the items";
    EXPECT_TRUE(holds(image, in_column(2, item_list), medium, 40)) << "the items";
    EXPECT_EQ(lit_runs(image, 3), 5);
    EXPECT_FALSE(holds(image, in_column(3, discrete_bar), medium, 4)) << "no dot lit before the first";
    EXPECT_TRUE(shows(4, "continuousBar")) << "a note range of no values";
    EXPECT_TRUE(holds(image, in_column(5, dial), low, 4)) << "the knob's track at 0";

    // No row model at all: an empty row.
    ASSERT_TRUE(item()->setProperty("parameterModel", QVariant::fromValue<ErpRowModel*>(nullptr)));
    ASSERT_TRUE(item()->setProperty("touchState", QVariant::fromValue<ErpTouchStateViewModel*>(nullptr)));
    EXPECT_FALSE(not_uniform(grab("no_row"), QRect(0, 0, 1280, 208)));
}

// A hidden row does no work: the current menu item too long for its row
// scrolls only while shown.
TEST_F(ParameterRowScreen, TheCurrentMenuItemScrollsOnlyWhileTheRowIsShown)
{
    auto& menu = place<MenuErpValueModel>(0, "Wave");
    // Only the second item is too long for its row, and it is made current so that it is the one
    // to scroll.
    menu.setItemsAndIcons({"Sine", "A wavetable name far too long for its row"}, {});
    menu.setValue(1);
    touch.setTouchMask(1);
    // Called for its effect and not for the picture: the row is drawn once before its items are
    // searched.
    grab("long_menu_item");
    QQuickItem* current = nullptr;
    for (QQuickItem* text : visible_items(column(0), "QQuickItem")) {
        // Keeps the last match and stays null if there is none, which the assertion below catches
        // before the pointer is used.
        current = text->objectName() == "currentItemText" ? text : current;
    }
    ASSERT_NE(current, nullptr);
    const auto scrolling = [&] {
        // Reads both properties afresh at each call: the text must be too wide and the scrolling
        // switched on.
        return current->property("exceedsWidth").toBool() && current->property("scrollingActive").toBool();
    };
    EXPECT_TRUE(scrolling());
    item()->setVisible(false);
    // No frame is grabbed between hiding and checking, so scrolling has to stop as soon as the
    // visibility changes, not at the next drawing.
    EXPECT_FALSE(scrolling()) << "stopped while hidden";
    item()->setVisible(true);
    EXPECT_TRUE(scrolling()) << "again once shown";
}

TEST_F(ParameterRowScreen, AnInvisibleParameterShowsNothing)
{
    auto& knob = place<KnobErpValueModel>(0, "Hidden");
    knob.setValueString("1", "");
    place<PowerToggleErpValueModel>(1, "Hidden").setOn(true);
    place<IconToggleErpValueModel>(2, "Hidden");
    // Placing a value makes its slot visible, so the slots are hidden only afterwards.
    slot(0).setVisible(false);
    slot(1).setVisible(false);
    slot(2).setVisible(false);
    // Touches the three hidden columns, which would bring up their bars if they were visible. The
    // probed area, 480 wide, covers exactly these three.
    touch.setTouchMask(0x7);
    EXPECT_FALSE(not_uniform(grab("invisible"), QRect(0, 0, 480, 208)));
}

}  // namespace
}  // namespace vq::odr::renderer
