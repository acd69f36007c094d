/*
 * Checks how buttons and linked controls are turned into the values the screen reader's side gets.
 * The button tests set up view-model buttons, pass them to describeButton, describeDualButton and
 * describeButtonRow, and compare the text, kind, state and indicator that come back. The last test
 * maps linked controls to client action keys and needs no application fixture. The meaning of the
 * kind and state numbers can be read off the expected tables.
 */
#include "qml/accessible/button_description.hpp"
#include "qml/accessible/linked_control_keys.hpp"
#include "qml/accessible/tests/accessible_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using kind = client_action_kind;

struct single_case {
    const char* name;
    bool visible;
    bool enabled;
    bool checkable;
    bool checked;
    std::uint8_t buttonType;
    bool indicatorVisible;
    bool indicatorEnabled;
    pmx::accessible_button_state expected;
};

// googletest builds a new fixture for every test, so each one has its own application, which
// outlives the buttons made in the test body.
class ButtonDescription : public ::testing::Test {
protected:
    testing::gui_application app;
};

TEST_F(ButtonDescription, ASingleButtonGivesTextKindStateAndIndicator)
{
    // In the expected values kind is 0 for a plain button, 1 for a checkable one, 2 for a
    // checkable one of type 1 or more and 5 with an indicator; state is 0 disabled, 1 enabled, 2
    // checked, 3 unchecked; the indicator is 0 none, 1 off, 2 on. Disabled wins over checked, and
    // an indicator wins over checkable: the "indicator off" row is checkable and checked, yet
    // gives kind 5 and state 1.
    const std::vector<single_case> cases = {
        {"invisible", false, true, true, true, 1, true, true, {}},
        {"plain", true, true, false, false, 0, false, false, {"Go", 0, 1, 0, true}},
        {"plain disabled", true, false, false, false, 0, false, false, {"Go", 0, 0, 0, true}},
        {"checkable unchecked", true, true, true, false, 0, false, false, {"Go", 1, 3, 0, true}},
        {"checkable checked", true, true, true, true, 0, false, false, {"Go", 1, 2, 0, true}},
        {"type 1 checked", true, true, true, true, 1, false, false, {"Go", 2, 2, 0, true}},
        {"type 1 disabled", true, false, true, true, 1, false, false, {"Go", 2, 0, 0, true}},
        // Larger types would read as a dual-button half or an indicator button.
        {"type 2", true, true, true, false, 2, false, false, {"Go", 2, 3, 0, true}},
        {"type 3", true, true, true, false, 3, false, false, {"Go", 2, 3, 0, true}},
        {"type 4", true, true, true, true, 4, false, false, {"Go", 2, 2, 0, true}},
        {"type of a plain button", true, true, false, false, 4, false, false, {"Go", 0, 1, 0, true}},
        {"indicator off", true, true, true, true, 1, true, false, {"Go", 5, 1, 1, true}},
        {"indicator on", true, true, false, false, 0, true, true, {"Go", 5, 1, 2, true}},
        {"indicator disabled button", true, false, false, false, 0, true, true, {"Go", 5, 0, 2, true}},
    };
    for (const auto& test : cases) {
        SingleScreenButton button;
        button.setText(QStringLiteral("Go"));
        button.setVisible(test.visible);
        button.setEnabled(test.enabled);
        button.setCheckable(test.checkable);
        button.setChecked(test.checked);
        button.setButtonType(test.buttonType);
        button.setIndicatorVisible(test.indicatorVisible);
        button.setIndicatorEnabled(test.indicatorEnabled);
        EXPECT_EQ(accessible::describeButton(&button), test.expected) << test.name;
    }
    EXPECT_EQ(accessible::describeButton(nullptr), pmx::accessible_button_state{});

    // An empty text stays empty; a button that is not a single one has its
    // text and whether it is enabled.
    SingleScreenButton blank;
    // Visibility is the only thing set, so the expected state 1 also pins that a new button starts
    // enabled and not checkable.
    blank.setVisible(true);
    EXPECT_EQ(accessible::describeButton(&blank), (pmx::accessible_button_state{"", 0, 1, 0, true}));
    DualScreenButton dual;
    dual.setText(QStringLiteral("Bank"));
    dual.setVisible(true);
    dual.setEnabled(false);
    // Read as a whole, a dual button gets the plain kind 0; kinds 3 and 4 are for its halves.
    EXPECT_EQ(accessible::describeButton(&dual), (pmx::accessible_button_state{"Bank", 0, 0, 0, true}));
}

TEST_F(ButtonDescription, ADualButtonsHalvesAreEnabledOnlyWithTheWholeButton)
{
    DualScreenButton dual;
    dual.setText(QStringLiteral("Page"));
    // The button has not been made visible yet, so both halves come back empty.
    EXPECT_EQ(accessible::describeDualButton(&dual), std::pair(pmx::accessible_button_state{},
                                                               pmx::accessible_button_state{}));
    dual.setVisible(true);
    dual.setLeftEnabled(false);
    auto [left, right] = accessible::describeDualButton(&dual);
    EXPECT_EQ(left, (pmx::accessible_button_state{"Page", 3, 0, 0, true}));
    EXPECT_EQ(right, (pmx::accessible_button_state{"Page", 4, 1, 0, true}));
    // The right half's own flag is untouched since it gave 1 above; the whole button's flag alone
    // brings it to 0.
    dual.setEnabled(false);
    std::tie(left, right) = accessible::describeDualButton(&dual);
    EXPECT_EQ(left.state, 0);
    EXPECT_EQ(right.state, 0);
}

TEST_F(ButtonDescription, TheRowWalkGivesAVisibleDualButtonTwoSlotsAndGoesOnBehindIt)
{
    ButtonViewModel row;
    // Every slot gets a visible single button, so the missing S1, S2, S6 and S7 below show that a
    // visible dual button hides the singles under both its slots.
    for (int index = 0; index < ButtonViewModel::single_count; ++index) {
        row.setButtonState(index, QStringLiteral("S%1").arg(index), true, true, false);
    }
    // Dual 1 takes slots 1 and 2, so dual 2 (slots 2 and 3) is passed over;
    // dual 6 takes the last two slots.
    row.setDualButtonState(1, QStringLiteral("D1"), true, true, false);
    row.setDualButtonState(2, QStringLiteral("D2"), true, true, true);
    row.setDualButtonState(6, QStringLiteral("D6"), true, true, true);
    const pmx::button_row entries = accessible::describeButtonRow(&row);
    std::vector<std::string> texts;
    std::vector<int> kinds;
    for (const auto& entry : entries) {
        texts.push_back(entry.text);
        kinds.push_back(entry.kind);
    }
    EXPECT_THAT(texts, ::testing::ElementsAre("S0", "D1", "D1", "S3", "S4", "S5", "D6", "D6"));
    EXPECT_THAT(kinds, ::testing::ElementsAre(0, 3, 4, 0, 0, 0, 3, 4));
    EXPECT_EQ(entries[2].state, 0);  // the right half of dual 1 is disabled

    EXPECT_EQ(accessible::describeButtonRow(nullptr), pmx::button_row{});
}

TEST(LinkedControlKeys, EveryKindNamesItsControl)
{
    // Both edges of the index range are here: 7 gives 8, while 8 falls back to 1 as 0 and -1 do.
    // Kind 3 gives one key for 0 and 5 alike, since it ignores the index. For kind 5 an index of 0
    // is not above 0 and so means left. Kind 200 lands in the default branch, as 6 does.
    const std::vector<std::pair<LinkedControl, client_action_key>> cases = {
        {{0, 0}, make_client_action_key(kind::display_button, 1)},
        {{0, 1}, make_client_action_key(kind::display_button, 2)},
        {{0, 7}, make_client_action_key(kind::display_button, 8)},
        {{0, 8}, make_client_action_key(kind::display_button, 1)},
        {{0, -1}, make_client_action_key(kind::display_button, 1)},
        {{1, 3}, make_client_action_key(kind::erp_event, 4)},
        {{2, 6}, make_client_action_key(kind::erp_touch_event, 7)},
        {{3, 0}, make_client_action_key(kind::joycoder_encoder_event)},
        {{3, 5}, make_client_action_key(kind::joycoder_encoder_event)},
        {{4, 0}, make_client_action_key(kind::joycoder_push_event)},
        {{5, -1}, make_client_action_key(kind::joycoder_left_event)},
        {{5, 0}, make_client_action_key(kind::joycoder_left_event)},
        {{5, 1}, make_client_action_key(kind::joycoder_right_event)},
        {{6, -1}, make_client_action_key(kind::joycoder_up_event)},
        {{6, 1}, make_client_action_key(kind::joycoder_down_event)},
        {{200, 1}, make_client_action_key(kind::joycoder_down_event)},
    };
    for (const auto& [control, key] : cases) {
        EXPECT_EQ(accessible::linkedControlKey(control), key)
            << int(control.kind) << " " << control.index << ": " << describe_client_action_key(key);
    }
    // Entries naming one control give one key.
    EXPECT_EQ(accessible::linkedControlKeys({{3, 0}, {3, 1}, {5, 1}}),
              (pmx::linked_keys{make_client_action_key(kind::joycoder_encoder_event),
                                make_client_action_key(kind::joycoder_right_event)}));
}

}  // namespace
}  // namespace vq::odr::renderer
