/*
 * Runs the page with a small template of two buttons and two knobs, leaving the other twelve
 * entries empty. The tests apply it through setParameterPage and then look at the knob and button
 * objects behind the page, not only at its signals. Applying the same page twice is part of the
 * checks: the page signal must not repeat, yet changed controls must still take effect.
 */
#include "viewmodels/erp/midi_erp_parameter_value.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

MidiPageControl knob(const char* label, std::uint8_t value, std::uint8_t displayType)
{
    // The display type sits at byte 3, where setKnob reads it.
    return {label, value, {0, 0, 0, displayType, 0}};
}

MidiPageControl button(const char* label, bool pressed, bool notCheckable = false)
{
    // The last byte is 1 for a button that cannot be checked.
    return {label, static_cast<std::uint8_t>(pressed), {0, 0, 0, 0, static_cast<std::uint8_t>(notCheckable)}};
}

class StandaloneMidiPages : public ::testing::Test {
protected:
    StandaloneMidiPages()
    {
        controls[0] = button("Play", true);
        controls[1] = button("Hold", true, true);
        // Knobs start at entry 8, so this is knob 0 and entry 11 below is knob 3.
        controls[8] = knob("Cutoff", 64, MidiERPParameterValue::BipolarInt);
        controls[11] = knob("Res", 127, MidiERPParameterValue::UnipolarInt);
    }

    // Needs a knob from 0 to 7; the result of the cast is not checked, as the model's constructor
    // gives each knob a MIDI value.
    MidiERPParameterValue& value(int knob) { return *qobject_cast<MidiERPParameterValue*>(erp(knob).value()); }
    ErpParameter& erp(int knob) { return *model.parameters()->parameter(knob); }
    SingleScreenButton& button_at(int index) { return *model.pageButtons()->defaultState()->button(index); }

    testing::qt_application app;
    StandaloneMIDIViewModel model;
    MidiPageControls controls;
};

TEST_F(StandaloneMidiPages, TemplateTextsAnnounceOnlyChanges)
{
    QSignalSpy changed(&model, &StandaloneMIDIViewModel::templateChanged);
    EXPECT_TRUE(model.setName("Keys"));
    EXPECT_FALSE(model.setName("Keys"));
    EXPECT_TRUE(model.setImageData("image://vq_asset/3"));
    EXPECT_TRUE(model.setHideName(true));
    EXPECT_FALSE(model.setHideName(true));
    // Five setter calls, of which the two repeats announce nothing.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(model.buttonRowModel(), model.pageButtons());
    // No page has been set yet, so the knobs are still hidden.
    EXPECT_FALSE(erp(0).visible());
}

TEST_F(StandaloneMidiPages, APageShowsItsKnobsAndButtons)
{
    QSignalSpy pageChanged(&model, &StandaloneMIDIViewModel::currentPageChanged);
    QSignalSpy pagesChanged(&model, &StandaloneMIDIViewModel::numPagesChanged);
    model.setNumPages(3);
    model.setParameterPage(controls, 1);
    // The repeat fills in the controls again but leaves the page as it is, hence the single page
    // signal below.
    model.setParameterPage(controls, 1);
    EXPECT_EQ(pagesChanged.count(), 1);
    EXPECT_EQ(pageChanged.count(), 1);
    EXPECT_EQ(model.parameters()->currentPage(), 1);
    EXPECT_TRUE(erp(0).visible());
    EXPECT_EQ(erp(0).name(), "Cutoff");
    EXPECT_TRUE(value(0).bipolar());
    // A plain 64 / 127 would be about 0.504; on the bipolar display 64 is the exact middle.
    EXPECT_DOUBLE_EQ(value(0).value(), 0.5);
    EXPECT_FALSE(value(3).bipolar());
    EXPECT_FALSE(erp(1).visible());
    EXPECT_TRUE(button_at(0).checked());
    // A button that is not checkable stays unchecked.
    EXPECT_TRUE(button_at(1).visible());
    EXPECT_FALSE(button_at(1).checkable());
    EXPECT_FALSE(button_at(1).checked());
    EXPECT_FALSE(button_at(2).visible());

    // An absent knob hides its encoder; name and value object stay.
    QPointer<BaseErpValueModel> kept = erp(3).value();
    // Entry 11 is knob 3, shown until now.
    controls[11].reset();
    QSignalSpy page(model.parameters(), &ErpRowModel::currentPageChanged);
    model.setParameterPage(controls, 1);
    // The page stays at 1, so nothing is announced, although the missing control was applied.
    EXPECT_EQ(page.count(), 0);
    EXPECT_FALSE(erp(3).visible());
    EXPECT_EQ(erp(3).name(), "Res");
    EXPECT_EQ(erp(3).value(), kept);
}

TEST_F(StandaloneMidiPages, SingleChangesCountOnlyForThePageShown)
{
    model.setParameterPage(controls, 1);
    // Page 2 is not the one shown, so both calls are dropped and knob 0 keeps 64.
    model.setKnobMidiValue(0, 2, 0);
    model.setPageButtonChecked(false, 2, 0);
    EXPECT_EQ(value(0).midiValue(), 64);
    EXPECT_TRUE(button_at(0).checked());

    model.setKnobMidiValue(127, 1, 0);
    model.setPageButtonChecked(false, 1, 0);
    // Button 1 was made not checkable, so this leaves it unchecked even though page and index are
    // right.
    model.setPageButtonChecked(true, 1, 1);
    EXPECT_EQ(value(0).midiValue(), 127);
    EXPECT_FALSE(button_at(0).checked());
    EXPECT_FALSE(button_at(1).checked());
    // The nearest indexes on either side of 0 to 7; the calls must return without reaching for a
    // knob or button.
    for (int index : {-1, 8}) {
        model.setKnobMidiValue(1, 1, index);
        model.setPageButtonChecked(true, 1, index);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
