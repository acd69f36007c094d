/*
 * Checks how the control model stores its records, finds them by control id and layer, and reports
 * changes to its observer. The fixture builds a new model from the table below for each test and
 * attaches an observer that writes its calls down as text. Tests then change the model and compare
 * the records found, the calls written and the log. Updates and defaults are checked apart because
 * they treat a missing Shift record differently.
 */
#include "device/accessibility/accessibility_control_model.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using state = accessibility_control_state;
using type = accessibility_control_type;

class recording_observer final : public accessibility_control_model::observer {
public:
    void control_data_changed(const accessible_control& control) override
    {
        calls.push_back("data " + std::to_string(control.control_id) + " " + control.text);
    }
    void control_state_changed(const accessible_control& control) override
    {
        calls.push_back("state " + std::to_string(control.control_id));
    }
    std::vector<std::string> calls;
};

// Control 1 has a record on both layers and control 2 only on the normal one, which the fallback
// tests rely on. The records are marked as default, yet the table stores no defaults in the model:
// a reset finds none until set_control_default is called.
const accessible_control controls[]{
    {0, 1, 0, state::no_state, "Undo", type::button, true},
    {0, 1, 1, state::no_state, "Redo", type::button, true},
    {0, 2, 0, state::no_state, "Quantize", type::button, true},
    // A second record of (2, 0) stays out of the index.
    {0, 2, 0, state::no_state, "Copy", type::button, true},
};

class ControlModel : public ::testing::Test {
protected:
    ControlModel() { model.set_observer(observer); }

    vq::testing::log_capture log;
    accessibility_control_model model{controls};
    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>();
};

TEST_F(ControlModel, KeepsTheRecordsInOrderAndIndexesTheFirstOfEachAddress)
{
    ASSERT_EQ(model.controls().size(), 4U);
    EXPECT_EQ(model.find(2, 0)->text, "Quantize");
    EXPECT_EQ(model.find(1, 1)->text, "Redo");
    EXPECT_EQ(model.find(7, 0), nullptr);
}

TEST_F(ControlModel, UpdatesFallBackFromTheShiftLayerAndTellTheObserverOnlyOfChanges)
{
    // Control 2 has no Shift record, so an update of (2, 1) lands on (2, 0). The second, equal
    // text is not reported.
    model.update_control_data(2, 1, "Quantize half");
    model.update_control_data(2, 1, "Quantize half");
    model.update_control_state(2, 1, state::on);
    // The state is already on through the fallback above, so this reports nothing.
    model.update_control_state(2, 0, state::on);
    // A change of type is reported through control_state_changed: it gives the second "state 2" in
    // the expected calls.
    model.update_control_type(2, 1, type::toggle_button);
    model.update_control_type(2, 1, type::toggle_button);

    EXPECT_THAT(observer->calls, ElementsAre("data 2 Quantize half", "state 2", "state 2"));
    const accessible_control& quantize = *model.find(2, 0);
    EXPECT_EQ(quantize.state, state::on);
    EXPECT_EQ(quantize.type, type::toggle_button);
    EXPECT_FALSE(quantize.is_default);
    EXPECT_TRUE(model.find(1, 0)->is_default);
}

TEST_F(ControlModel, UnknownControlsAreLoggedAtTheirLevelsAndChangeNothing)
{
    model.update_control_data(9, 1, "Nine");
    model.update_control_state(9, 0, state::disabled);
    model.update_control_type(9, 0, type::encoder);
    model.set_control_default(9, 0, "Nine", state::off, type::button);
    model.reset_to_default(9, 0);

    EXPECT_THAT(observer->calls, IsEmpty());
    EXPECT_TRUE(log.contains("warning: accessibility_control_model::update_control_data: Unknown key: (9, shift on), "
                             "text: Nine"));
    EXPECT_TRUE(log.contains(
        "debug: accessibility_control_model::update_control_state: Unknown key: (9, shift off), state = DISABLED"));
    EXPECT_TRUE(log.contains(
        "warning: accessibility_control_model::update_control_type: Unknown key: (9, shift off), type = encoder"));
}

TEST_F(ControlModel, DefaultsHaveNoLayerFallback)
{
    // Unlike an update, a default for (2, 1) does not fall back to (2, 0): it is dropped, and the
    // normal layer keeps its text.
    model.set_control_default(2, 1, "Half", state::off, type::button);
    EXPECT_EQ(model.find_default(2, 1), nullptr);
    EXPECT_EQ(model.find(2, 0)->text, "Quantize");
}

TEST_F(ControlModel, ADefaultReachesAControlOnlyWhileItShowsItsDefault)
{
    // The control takes the new default over at once and still counts as showing its default, so a
    // later default could replace it again.
    model.set_control_default(1, 0, "Undo last", state::off, type::toggle_button);
    EXPECT_EQ(model.find(1, 0)->text, "Undo last");
    EXPECT_TRUE(model.find(1, 0)->is_default);

    // A client's text stays; only the default changes.
    model.update_control_data(1, 0, "Undo record");
    model.set_control_default(1, 0, "Undo all", state::no_state, type::button);
    EXPECT_EQ(model.find(1, 0)->text, "Undo record");
    EXPECT_EQ(model.find_default(1, 0)->text, "Undo all");
    // An equal default notifies nobody.
    observer->calls.clear();
    model.set_control_default(1, 0, "Undo all", state::no_state, type::button);
    EXPECT_THAT(observer->calls, IsEmpty());

    model.reset_to_default(1, 0);
    const accessible_control& undo = *model.find(1, 0);
    EXPECT_EQ(undo.text, "Undo all");
    EXPECT_EQ(undo.state, state::no_state);
    EXPECT_EQ(undo.type, type::button);
    EXPECT_TRUE(undo.is_default);
    // The reset also changed the state from off to no_state and the type from toggle_button to
    // button, but the observer gets the data call alone.
    EXPECT_THAT(observer->calls, ElementsAre("data 1 Undo all"));
}

TEST_F(ControlModel, AResetWithoutADefaultEmptiesTheTextAndStateAndKeepsTheType)
{
    // No default was set for (1, 1), so the reset has nothing to restore. The type survives
    // because it still decides how a press is spoken, while text and state are cleared.
    model.update_control_type(1, 1, type::toggle_button);
    model.update_control_state(1, 1, state::on);
    model.reset_to_default(1, 1);

    const accessible_control& redo = *model.find(1, 1);
    EXPECT_EQ(redo.text, "");
    EXPECT_EQ(redo.state, state::no_state);
    EXPECT_EQ(redo.type, type::toggle_button);
    EXPECT_TRUE(redo.is_default);
}

}  // namespace
}  // namespace vq::odr::renderer
