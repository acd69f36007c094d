/*
 * Pushes hand-built templates and view states into a ButtonsAndKnobsSettingsModel and reads back
 * what it would show: button texts and enabled flags, encoder slots, the delete question and the
 * screen reader item. A template from pages() goes in through setTemplate, and setViewState picks
 * the page, layer, control and property page. The template stays in force between view states, so
 * a later step in a test builds on what the earlier ones left.
 */
#include "viewmodels/midi_templates/buttons_and_knobs_settings_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

namespace mm = midi_mappings;

// Pages of the given count; page 0 has button 1 and knob 1 assigned.
mm::midi_template pages(std::size_t count)
{
    mm::midi_template edited;
    // At least 1 is needed here, since page 0 is filled below without a check; further pages keep
    // their defaults.
    edited.pages.resize(count);
    mm::midi_template_button button;
    // The channel counts from 0, so cc{2, 74} reads as channel 3 and controller 74 in slots 1 and
    // 2; the increment's 10, 100, -5 and true come up in slots 4 to 7.
    button.mapping = {mm::cc{2, 74}, mm::increment{10, 100, -5, true}};
    button.color = vq::symbol("LightOrange");
    button.label = "Cutoff";
    // A page holds its buttons in an optional, which has to be engaged before the first one is
    // indexed.
    edited.pages[0].buttons.emplace();
    (*edited.pages[0].buttons)[0] = button;
    mm::midi_template_knob knob;
    knob.mapping = {mm::cc{0, 7}, mm::relative{-3}};
    knob.display_mode = mm::knob_display_mode::bipolar_percent;
    knob.label = "Volume";
    edited.pages[0].knobs[0] = knob;
    return edited;
}

class ButtonsAndKnobsTab : public ::testing::Test {
protected:
    ButtonViewModel& row() { return *qobject_cast<PageButtonViewModel*>(tab.buttonRowModel())->defaultState(); }
    ButtonViewModel& shifted() { return *qobject_cast<PageButtonViewModel*>(tab.buttonRowModel())->shiftState(); }
    // Valid only while the tab shows an encoder row: erpRows() is null for property page 2, for
    // example.
    ErpParameter& slot(int index) { return *tab.erpRows()->parameter(index); }
    QString text(int index) { return slot(index).value()->valueString(); }

    // Declared before the tab, so that it is constructed first and destroyed last.
    testing::qt_application app;
    ButtonsAndKnobsSettingsModel tab;
};

TEST_F(ButtonsAndKnobsTab, PageOperationsAreOfferedWithinTheirLimits)
{
    // Pages count from 0 and 16 is the limit: on {15, 14} the last page is shown and one more
    // still fits, on {16, 15} none does. A lone page can be neither left nor deleted.
    const struct {
        std::size_t count;
        std::uint8_t page;
        bool earlier, later, room, deletable;
    } cases[] = {{1, 0, false, false, true, false},
                 {15, 14, true, false, true, true},
                 {16, 15, true, false, false, true},
                 {16, 0, false, true, false, true}};
    for (const auto& c : cases) {
        tab.setTemplate(pages(c.count));
        buttons_and_knobs_view_state state;
        state.template_page = c.page;
        tab.setViewState(state);
        EXPECT_EQ(row().dualButton(2)->text(), QStringLiteral("Page %1").arg(c.page + 1));
        for (ButtonViewModel* buttons : {&row(), &shifted()}) {
            EXPECT_EQ(buttons->dualButton(2)->leftEnabled(), c.earlier) << c.count << "/" << int(c.page);
            EXPECT_EQ(buttons->dualButton(2)->rightEnabled(), c.later) << c.count << "/" << int(c.page);
        }
        EXPECT_EQ(shifted().button(5)->enabled(), c.room) << c.count;
        EXPECT_EQ(shifted().button(6)->enabled(), c.room) << c.count;
        EXPECT_EQ(shifted().button(7)->enabled(), c.deletable) << c.count;
    }
    EXPECT_EQ(shifted().dualButton(2)->text(), QStringLiteral("Move"));
    buttons_and_knobs_view_state moving;
    // The two numbers count differently: template_page 2 is the third page, while moved_from 1 is
    // already the first, and its default stands for no move.
    moving.template_page = 2;
    moving.moved_from = 1;
    tab.setViewState(moving);
    EXPECT_EQ(shifted().dualButton(2)->text(), QStringLiteral("Moved from 1 to 3"));
    EXPECT_EQ(row().button(7)->text(), QStringLiteral("Done"));
    EXPECT_EQ(row().dualButton(0)->text(), QStringLiteral("Buttons & Knobs"));
}

TEST_F(ButtonsAndKnobsTab, AnAssignedButtonShowsItsMidiAndColourRowsAndANoteOffersTwoModes)
{
    tab.setTemplate(pages(2));
    tab.setViewState({});
    EXPECT_TRUE(tab.controlAssigned());
    EXPECT_TRUE(row().button(6)->enabled());
    EXPECT_EQ(text(0), QStringLiteral("Control Change"));
    EXPECT_EQ(text(1), QStringLiteral("3"));
    EXPECT_EQ(text(2), QStringLiteral("74"));
    EXPECT_EQ(text(3), QStringLiteral("Increment"));
    EXPECT_EQ(slot(4).name(), QStringLiteral("Min"));
    EXPECT_EQ(text(4), QStringLiteral("10"));
    EXPECT_EQ(text(5), QStringLiteral("100"));
    EXPECT_EQ(slot(6).name(), QStringLiteral("Step"));
    EXPECT_EQ(text(6), QStringLiteral("-5"));
    EXPECT_EQ(text(7), QStringLiteral("True"));
    for (int index = 0; index < 8; ++index) {
        EXPECT_TRUE(slot(index).visible()) << index;
    }

    // A note on the same button: its note by name, two modes, and the stored
    // increment shown as the first mode.
    mm::midi_template note = pages(2);
    (*note.pages[0].buttons)[0]->mapping.assignment = mm::note_on{0, 60, 100};
    // Only the assignment was replaced, so setTemplate alone has to rename slot 2 and change its
    // style; no new view state is sent.
    tab.setTemplate(note);
    EXPECT_EQ(slot(2).name(), QStringLiteral("Note"));
    EXPECT_EQ(slot(2).value()->parameterStyle(), BaseErpValueModel::DiscreteSlider);
    auto* modes = qobject_cast<MenuErpValueModel*>(slot(3).value());
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->items(), (QStringList{QStringLiteral("Toggle"), QStringLiteral("Gate")}));
    EXPECT_EQ(modes->value(), 0);

    // The colour page: the run-together name of the colour.
    buttons_and_knobs_view_state colour;
    colour.property_page = 1;
    QSignalSpy rows(&tab, &AbstractPageViewModel::erpRowModelChanged);
    tab.setViewState(colour);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(slot(0).name(), QStringLiteral("Color Selection"));
    EXPECT_EQ(text(0), QStringLiteral("LightOrange"));
    colour.property_page = 2;
    tab.setViewState(colour);
    EXPECT_EQ(tab.erpRows(), nullptr);

    // Button 2 has none: every slot of both rows hidden, Rename disabled.
    buttons_and_knobs_view_state second;
    // Controls count from 1; the other fields are back at their defaults, which restores property
    // page 0 and with it a row to inspect.
    second.control = 2;
    tab.setViewState(second);
    EXPECT_FALSE(tab.erpRows()->anyParameterVisible());
    EXPECT_FALSE(row().button(6)->enabled());
}

TEST_F(ButtonsAndKnobsTab, ARelativeKnobShowsItsStepAndNoMaximum)
{
    tab.setTemplate(pages(1));
    buttons_and_knobs_view_state knobs;
    knobs.layer = 1;
    tab.setViewState(knobs);
    EXPECT_EQ(text(0), QStringLiteral("Control Change"));
    EXPECT_EQ(text(2), QStringLiteral("7"));
    EXPECT_EQ(text(3), QStringLiteral("Relative"));
    EXPECT_EQ(slot(4).name(), QStringLiteral("Step"));
    EXPECT_EQ(text(4), QStringLiteral("-3"));
    EXPECT_FALSE(slot(6).visible());
    EXPECT_EQ(text(7), QStringLiteral("Bipolar %"));

    mm::midi_template absolute = pages(1);
    // A program change has no controller number, which hides slot 2, and an absolute range turns
    // slot 4 from Step into Min and brings slot 6 back for its maximum, 99.
    absolute.pages[0].knobs[0]->mapping = {mm::program_change{4}, mm::absolute{5, 99}};
    tab.setTemplate(absolute);
    EXPECT_EQ(text(0), QStringLiteral("Program Change"));
    EXPECT_FALSE(slot(2).visible());
    EXPECT_EQ(slot(4).name(), QStringLiteral("Min"));
    EXPECT_EQ(text(4), QStringLiteral("5"));
    EXPECT_TRUE(slot(6).visible());
    EXPECT_EQ(text(6), QStringLiteral("99"));
}

TEST_F(ButtonsAndKnobsTab, WhileTheDeleteQuestionShowsOnlyTheQuestionFollowsTheState)
{
    tab.setTemplate(pages(3));
    buttons_and_knobs_view_state asked;
    asked.template_page = 1;
    asked.delete_dialog = true;
    tab.setViewState(asked);
    auto& question = *qobject_cast<Dialog*>(tab.dialog());
    EXPECT_TRUE(question.showing());
    EXPECT_EQ(question.title(), QStringLiteral("Delete \"Page 2\"?"));
    // The page row still names the page the question was asked from.
    EXPECT_EQ(row().dualButton(2)->text(), QStringLiteral("Page 1"));

    // Only the flag changes. Page index 1 was held back while the question showed and reaches the
    // row now, as Page 2.
    asked.delete_dialog = false;
    tab.setViewState(asked);
    EXPECT_FALSE(question.showing());
    EXPECT_EQ(row().dualButton(2)->text(), QStringLiteral("Page 2"));
}

TEST_F(ButtonsAndKnobsTab, TheScreenReaderHearsTheControlWithItsLabel)
{
    tab.setTemplate(pages(1));
    auto& reader = *qobject_cast<ScreenViewModel*>(tab.screenModel());
    // Fetched once and read again after the switch to a knob, so the tab must update this item in
    // place instead of replacing it.
    auto* item = qobject_cast<SingleScreenButton*>(reader.button());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Button 1 Cutoff"));
    EXPECT_TRUE(item->checked());
    buttons_and_knobs_view_state knob;
    knob.layer = 1;
    knob.control = 3;
    tab.setViewState(knob);
    // Knob 3 has no label, and the space that separates number and label stays.
    EXPECT_EQ(item->text(), QStringLiteral("Knob 3 "));
    EXPECT_FALSE(item->checked());
}

}  // namespace
}  // namespace vq::odr::renderer
