/*
 * Feeds button, encoder, paging and screen states to the accessibility observer and reads back the
 * text, type and state of the hub's controls, or the messages the hub sends. Row changes come with
 * a position counted from zero, while controls and link keys count from one. A control linked to
 * the screen shows the screen's text, and row changes for it are kept back until a screen without
 * the link arrives. For speech a test calls activate() first and then takes the messages that its
 * change causes.
 */
#include "device/accessibility/accessibility_display_parts_observer.hpp"

#include "device/pmx_mk3/testing/recording_parts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The display parts observer on the keyboard's own controls.
namespace vq::odr::renderer::pmx_mk3 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using state = accessibility_control_state;
using type = accessibility_control_type;
using kind = client_action_kind;
using pmx::accessible_button_state;
using pmx::accessible_erp_page;
using pmx::accessible_erp_state;

// Softbutton n is control 14 + n; encoder n has the name control 22 + n and
// the value control 30 + n; the paging buttons are 11 and 12.
struct shown {
    std::string text;
    type control_type;
    state control_state;

    friend bool operator==(const shown&, const shown&) = default;
    // Lets a failed comparison print the type and state by name.
    friend std::ostream& operator<<(std::ostream& out, const shown& s)
    {
        return out << "'" << s.text << "' " << accessibility_control_type_name(s.control_type) << " "
                   << accessibility_control_state_name(s.control_state);
    }
};

class DisplayParts : public ::testing::Test {
protected:
    // The result of find is dereferenced unchecked, so id has to be a control that the hub
    // describes. The returned value is a snapshot; after another change it has to be read again.
    shown control(std::uint32_t id) const
    {
        const accessible_control& c = *hub->controls().find(id, 0);
        return {c.text, c.type, c.state};
    }
    void activate()
    {
        hub->set_enabled(true);
        hub->set_status({true});
        // Throws away what enabling and the reader status have sent, so a test sees the messages
        // of its own steps.
        sender.take();
    }
    static pmx::button_row button_row(std::size_t position, const accessible_button_state& button)
    {
        // The other places are value-initialised and count as absent buttons.
        pmx::button_row row{};
        row[position] = button;
        return row;
    }
    static pmx::erp_row erp_row(std::size_t position, const accessible_erp_state& erp)
    {
        pmx::erp_row row{};
        row[position] = erp;
        return row;
    }

    renderer::testing::recording_sender sender;
    std::shared_ptr<accessibility_hub> hub = testing::make_described_hub(sender);
    // The text of the focused item goes to control 52 and that of the selected track to 53. The
    // observer is declared last because it is built on the hub.
    accessibility_display_parts_observer observer{hub, 52, 53};
};

TEST_F(DisplayParts, AButtonsKindStateAndIndicatorGiveItsTextTypeAndState)
{
    struct button_case {
        accessible_button_state button;
        shown expected;
    };
    // The members are text, kind, state, indicator and presence. Kinds 3 and 4 add the Previous
    // and Next prefix, and kind 5 takes its ending from the indicator. States 1, 2 and 3 give
    // no_state, on and off, while 0 and 7 give disabled. The type depends on kind and state
    // together: Latch, of kind 2, is a button while on and a toggle button while off.
    const button_case cases[]{
        {{"Preset", 4, 3, 0, true}, {"Next, Preset", type::async_toggle_button, state::off}},
        {{"Preset", 3, 2, 0, true}, {"Previous, Preset", type::async_toggle_button, state::on}},
        {{"Latch", 2, 2, 0, true}, {"Latch", type::button, state::on}},
        {{"Latch", 2, 3, 0, true}, {"Latch", type::async_toggle_button, state::off}},
        {{"Save", 0, 1, 0, true}, {"Save", type::button, state::no_state}},
        {{"Arp", 5, 1, 1, true}, {"Arp disabled", type::async_toggle_button, state::no_state}},
        {{"Arp", 5, 1, 2, true}, {"Arp enabled", type::async_toggle_button, state::no_state}},
        {{"Hold", 1, 0, 0, true}, {"Hold", type::button, state::disabled}},
        {{"Gone", 1, 7, 0, true}, {"Gone", type::async_toggle_button, state::disabled}},
        {{"Hidden", 1, 2, 0, false}, {"", type::button, state::disabled}},
    };
    for (const button_case& c : cases) {
        // Position 4 is softbutton 5, hence control 14 + 5 = 19.
        observer.button_changed(4, button_row(4, c.button));
        EXPECT_EQ(control(19), c.expected) << c.button.text;
    }
}

TEST_F(DisplayParts, PartialButtonChangesTouchOnlyTheirField)
{
    observer.all_buttons_changed(button_row(0, {"Next", 4, 3, 0, true}));
    EXPECT_EQ(control(15), (shown{"Next, Next", type::async_toggle_button, state::off}));
    EXPECT_EQ(control(16), (shown{"", type::button, state::disabled}));

    // The type goes along with the state: kind 0 in state 2 is a plain button. The label "Other"
    // is not taken over.
    observer.button_state_changed(0, button_row(0, {"Other", 0, 2, 0, true}));
    EXPECT_EQ(control(15), (shown{"Next, Next", type::button, state::on}));
    // The kind sets the type anew, but state 3 of the same entry is ignored, so the control stays
    // on.
    observer.button_kind_changed(0, button_row(0, {"Other", 4, 3, 0, true}));
    EXPECT_EQ(control(15), (shown{"Next, Next", type::async_toggle_button, state::on}));
    // A new label comes without the previous or next prefix.
    observer.button_text_changed(0, button_row(0, {"Arp", 5, 3, 2, true}));
    EXPECT_EQ(control(15), (shown{"Arp enabled", type::async_toggle_button, state::on}));
    // Indicator 2 adds an ending for kind 5 but none for kind 4.
    observer.button_text_changed(0, button_row(0, {"Seq", 4, 3, 2, true}));
    EXPECT_EQ(control(15).text, "Seq");

    // Notifications of an absent button or a position above 7 change nothing.
    observer.button_state_changed(0, pmx::button_row{});
    observer.button_changed(8, pmx::button_row{});
    observer.erp_changed(8, pmx::erp_row{});
    EXPECT_EQ(control(15), (shown{"Seq", type::async_toggle_button, state::on}));
}

TEST_F(DisplayParts, EncodersShowValueAndDescriptionAndGoInactiveWhenAbsent)
{
    // Position 2 is encoder 3, so its value control is 33 and its name control 25. A missing value
    // reads "Empty" in both, and the name control joins the texts with commas.
    observer.erp_changed(2, erp_row(2, {true, "Filter", "Cutoff", std::nullopt, true}));
    EXPECT_EQ(control(33), (shown{"Empty", type::async_encoder, state::no_state}));
    EXPECT_EQ(control(25), (shown{"Filter, Cutoff, Empty", type::encoder, state::no_state}));

    // The missing text is left out together with its comma, and false in the first member disables
    // both controls.
    observer.erp_changed(2, erp_row(2, {false, std::nullopt, "Cutoff", "440 Hz", true}));
    EXPECT_EQ(control(33), (shown{"440 Hz", type::async_encoder, state::disabled}));
    EXPECT_EQ(control(25), (shown{"Cutoff, 440 Hz", type::encoder, state::disabled}));

    // A value change keeps the states.
    observer.erp_value_changed(2, erp_row(2, {true, "Amp", std::nullopt, "-3 dB", true}));
    EXPECT_EQ(control(33), (shown{"-3 dB", type::async_encoder, state::disabled}));
    EXPECT_EQ(control(25), (shown{"Amp, -3 dB", type::encoder, state::disabled}));

    // Hidden, or without name and value: both inactive and empty, both offered
    // for speech (the turn waits for it).
    activate();
    // Starts a turn on the value control, so the change that follows triggers speech for 33 but
    // not for 25.
    hub->handle_button_event(33);
    observer.erp_changed(2, erp_row(2, {true, "Amp", "Gain", "0 dB", false}));
    EXPECT_EQ(control(33), (shown{"", type::async_encoder, state::inactive}));
    EXPECT_EQ(control(25), (shown{"", type::encoder, state::inactive}));
    EXPECT_THAT(sender.take(),
                ElementsAre("set_control_state 6/33/0 INACTIVE", "set_control_data 6/33/0 ", "trigger_speech 6/33",
                            "set_control_state 6/25/0 INACTIVE", "set_control_data 6/25/0 "));
    // "Amp" alone is not enough: with the two texts after it missing, the encoder is inactive.
    // Position 0 has its value control at 31.
    observer.all_erps_changed(erp_row(0, {true, "Amp", std::nullopt, std::nullopt, true}));
    EXPECT_EQ(control(31).control_state, state::inactive);
}

TEST_F(DisplayParts, PagingTextsFollowPositionNameAndKind)
{
    struct paging_case {
        accessible_erp_page page;
        std::string left;
        std::string right;
        type paging_type;
    };
    // Positions count from zero and the texts from one, so 2 of 5 reads as page 3, while 0 is
    // First and 4 of 5 is Last. A name replaces both the position and the "in" part, which is why
    // "Keys" does not appear. With neither position nor name the two texts differ and the controls
    // are plain buttons. The fourth member chooses Page, Bank or Product, and 7 gives Page. The
    // double spaces are part of the expected text.
    const paging_case cases[]{
        {{0, true, 5, 0, std::nullopt, "Lead"}, "First Page  in Lead", "First Page  in Lead", type::async_toggle_button},
        {{4, true, 5, 0, std::nullopt, "Lead"}, "Last Page  in Lead", "Last Page  in Lead", type::async_toggle_button},
        {{2, true, 5, 0, std::nullopt, std::nullopt}, "Page  3", "Page  3", type::async_toggle_button},
        {{1, true, 3, 1, std::nullopt, std::nullopt}, "Bank  2", "Bank  2", type::async_toggle_button},
        {{0, false, 0, 1, std::nullopt, std::nullopt}, "Previous Bank", "Next Bank", type::button},
        {{0, false, 0, 2, std::nullopt, std::nullopt}, "Previous Product", "Next Product", type::button},
        {{0, false, 0, 7, "Synth", std::nullopt}, "Page Synth", "Page Synth", type::async_toggle_button},
        {{3, true, 9, 2, "Piano", "Keys"}, "Product Piano", "Product Piano", type::async_toggle_button},
    };
    for (const paging_case& c : cases) {
        observer.page_changed(c.page);
        EXPECT_EQ(control(11), (shown{c.left, c.paging_type, state::no_state})) << c.left;
        EXPECT_EQ(control(12), (shown{c.right, c.paging_type, state::no_state})) << c.right;
    }
    // The narrower notification sets the paging text too, here for kind 0 without a position.
    observer.current_page_changed({0, false, 0, 0, std::nullopt, std::nullopt});
    EXPECT_EQ(control(11).text, "Previous Page");
}

TEST_F(DisplayParts, TheScreenTextAndTheSelectedTrackAreSpokenAsAnnounced)
{
    activate();
    pmx::accessible_screen_state screen;
    screen.focused_item_text = "Presets";
    screen.selected_track_text = "Drums";
    // 1 speaks the focused item, 2 the selected track, and 0 cancels speech that still waits. The
    // text of the other control is sent as well but without a trigger.
    screen.announcement = 1;
    observer.screen_changed(screen);
    EXPECT_THAT(sender.take(), ElementsAre("set_control_data 5/52/0 Presets", "trigger_speech 5/52",
                                           "set_control_data 5/53/0 Drums"));

    screen.announcement = 2;
    screen.selected_track_text = "Bass";
    observer.selected_track_changed(screen);
    EXPECT_THAT(sender.take(), ElementsAre("set_control_data 5/53/0 Bass", "trigger_speech 5/53"));

    // Without the screen reader the screen's speech waits, until cancelled.
    hub->set_status({false});
    screen.announcement = 1;
    observer.focused_item_changed(screen);
    screen.announcement = 0;
    observer.focused_item_changed(screen);
    hub->set_status({true});
    // The layer switch is the last message, so no speech is triggered once the reader is back.
    EXPECT_EQ(sender.take().back(), "switch_layer 0");
}

TEST_F(DisplayParts, ALinkedDisplayButtonHoldsItsRowEntryUntilTheLinkIsReleased)
{
    pmx::accessible_screen_state screen;
    screen.focused_button = {"Focus", 0, 1, 0, true};
    // Keys 3 and 4 are positions 2 and 3, which are controls 17 and 18.
    screen.button_linked = {make_client_action_key(kind::display_button, 3),
                            make_client_action_key(kind::display_button, 4)};
    observer.screen_changed(screen);
    EXPECT_EQ(control(17), (shown{"Focus", type::button, state::no_state}));

    // The observer remembers this entry without showing it, as the screen's "Focus" holds control
    // 17.
    observer.button_changed(2, button_row(2, {"Row", 4, 3, 0, true}));
    observer.all_buttons_changed(button_row(2, {"Row", 4, 3, 0, true}));
    EXPECT_EQ(control(17), (shown{"Focus", type::button, state::no_state}));
    // An unchanged screen releases nothing.
    observer.linked_controls_changed(screen);
    EXPECT_EQ(control(17).text, "Focus");

    // A screen without links lets go of the controls. The remembered entry is then shown in full,
    // with its prefix, type and state.
    observer.screen_changed(pmx::accessible_screen_state{});
    EXPECT_EQ(control(17), (shown{"Next, Row", type::async_toggle_button, state::off}));
    // Position 3 heard nothing while linked: shown as absent.
    EXPECT_EQ(control(18), (shown{"", type::button, state::disabled}));
    observer.button_changed(2, button_row(2, {"Free", 0, 1, 0, true}));
    EXPECT_EQ(control(17).text, "Free");
}

TEST_F(DisplayParts, ALinkedEncoderHoldsItsRowEntryUntilTheLinkIsReleased)
{
    pmx::accessible_screen_state screen;
    screen.focused_erp_text = "Sound 4";
    screen.focused_erp_present = true;
    // Key 2 is position 1. The screen's text goes to value control 32, and name control 24 is held
    // along with it.
    screen.erp_linked = {make_client_action_key(kind::erp_event, 2)};
    observer.screen_changed(screen);
    EXPECT_EQ(control(32), (shown{"Sound 4", type::async_encoder, state::no_state}));

    observer.erp_changed(1, erp_row(1, {true, std::nullopt, "Cutoff", "5", true}));
    // The later value wins: after the release the control shows 6, not 5.
    observer.erp_value_changed(1, erp_row(1, {true, std::nullopt, "Cutoff", "6", true}));
    EXPECT_EQ(control(32).text, "Sound 4");
    // The row's "Cutoff" has not reached the name control, which keeps the text it had before.
    EXPECT_EQ(control(24).text, "ERP 2");

    observer.screen_changed(pmx::accessible_screen_state{});
    EXPECT_EQ(control(32), (shown{"6", type::async_encoder, state::no_state}));
    EXPECT_EQ(control(24), (shown{"Cutoff, 6", type::encoder, state::no_state}));
}

TEST_F(DisplayParts, LinkKeysWithoutARowPositionMarkNothing)
{
    pmx::accessible_screen_state screen;
    // A row has places for keys 1 to 8, so 0, 200 and, for the encoders, 9 lie outside it. If one
    // of them were taken for a neighbouring place, the first or eighth entry written below would
    // be held back.
    screen.button_linked = {make_client_action_key(kind::display_button, 0),
                            make_client_action_key(kind::display_button, 200)};
    screen.erp_linked = {make_client_action_key(kind::erp_event, 9)};
    screen.focused_erp_present = true;
    observer.screen_changed(screen);
    observer.button_changed(0, button_row(0, {"One", 0, 1, 0, true}));
    observer.button_changed(7, button_row(7, {"Eight", 0, 1, 0, true}));
    observer.erp_changed(7, erp_row(7, {true, std::nullopt, "Eight", "8", true}));
    EXPECT_EQ(control(15).text, "One");
    EXPECT_EQ(control(22).text, "Eight");
    EXPECT_EQ(control(38).text, "8");
    // Releasing meets the same keys once more and has to get through them too.
    observer.screen_changed(pmx::accessible_screen_state{});
}

TEST_F(DisplayParts, BypassSilencesTextLinkedControlsAndGivesTheirTypesBack)
{
    pmx::accessible_screen_state screen;
    screen.focused_item_text = "Cutoff";
    // Touch key 1 belongs to name control 23. The joycoder push has no index and belongs to
    // control 43.
    screen.text_linked = {make_client_action_key(kind::erp_touch_event, 1),
                          make_client_action_key(kind::joycoder_push_event)};
    observer.screen_changed(screen);
    EXPECT_EQ(control(23), (shown{"Cutoff", type::encoder, state::no_state}));
    EXPECT_EQ(control(43), (shown{"Cutoff", type::async_encoder, state::no_state}));

    // The links stay the same and the flag alone turns both controls silent. A button event on a
    // silent control then sends nothing, even with the reader active.
    screen.bypass_screen_text_readout = true;
    observer.screen_changed(screen);
    EXPECT_EQ(control(23).control_type, type::silent);
    EXPECT_EQ(control(43).control_type, type::silent);
    activate();
    hub->handle_button_event(23);
    EXPECT_THAT(sender.take(), IsEmpty());

    // Each control returns to its own type, encoder for 23 and async_encoder for 43, so the types
    // must not be lost while the bypass is on.
    screen.bypass_screen_text_readout = false;
    observer.screen_changed(screen);
    EXPECT_EQ(control(23).control_type, type::encoder);
    EXPECT_EQ(control(43).control_type, type::async_encoder);

    // A released key gets its default back.
    observer.screen_changed(pmx::accessible_screen_state{});
    EXPECT_EQ(control(43), (shown{"", type::async_encoder, state::no_state}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
