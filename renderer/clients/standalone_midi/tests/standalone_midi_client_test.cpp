/*
 * Runs the client against a recording firmware controller and a delegate that notes the first
 * button's light at each refresh. The tests hand templates to the client directly, feed it client
 * actions and raw MIDI packets, and then check the page model, the settings and what was recorded.
 * Changing the active template in the settings does not load it in these tests; show() does that.
 */
#include "clients/standalone_midi/standalone_midi_client.hpp"

#include "device/client_manager/testing/recording_firmware_controller.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using midi_mappings::knob_display_mode;
namespace events = client_actions;

// Keeps a reference to the client's page state and not a copy, so it sees what the client wrote
// just before each refresh. The reference is valid only while that client lives.
class recording_delegate final : public abstract_standalone_midi_device_specific_delegate {
public:
    explicit recording_delegate(const template_page_state& page) : page_(page) {}
    // Reads the light at the moment of the call, so a client that refreshed before filling the
    // state would be recorded with the old value.
    void refresh_leds() override { lit.push_back(page_.buttons[0].on); }
    void enable_page_leds() override {}
    // Button 1's light at each refresh.
    std::vector<bool> lit;

private:
    const template_page_state& page_;
};

class factory final : public renderer::testing::stub_delegate_factory {
public:
    std::unique_ptr<abstract_standalone_midi_device_specific_delegate> create_standalone_midi_delegate(
        const template_page_state& page, std::shared_ptr<const settings_model>) override
    {
        auto made = std::make_unique<recording_delegate>(page);
        // Ownership goes to the client on return; this plain pointer lets a test read the record
        // and must not be used after the client is gone.
        delegate = made.get();
        return made;
    }
    recording_delegate* delegate = nullptr;
};

// The defaults give a knob that rests at 0 and takes each received value as its position.
midi_mappings::midi_template_knob knob(midi_mappings::control_change_assignment assignment,
                                       knob_display_mode mode = knob_display_mode::unipolar_int,
                                       midi_mappings::knob_behaviour behaviour = midi_mappings::absolute{})
{
    return {{assignment, behaviour}, "knob", false, mode};
}

midi_mappings::midi_template_button button(midi_mappings::note_assignment assignment,
                                           midi_mappings::button_behaviour behaviour = midi_mappings::toggle{})
{
    return {{assignment, behaviour}, midi_mappings::default_button_color(), "button", false};
}

// The pages start without knobs, and their button set is absent, so a test has to call emplace()
// on it before assigning a button.
midi_mappings::midi_template with_pages(std::size_t count, std::string name = "T")
{
    midi_mappings::midi_template made;
    made.template_name = std::move(name);
    made.pages.resize(count);
    return made;
}

::midi::universal_packet cc(std::uint8_t group, std::uint8_t channel, std::uint8_t number, std::uint8_t value)
{
    // Builds a MIDI 1.0 channel voice packet: message type 2 in the top four bits, then group,
    // status with channel, number and value. cc(4, 0, 1, 0x7F) gives 0x24B0017F.
    return {{0x20000000U | (std::uint32_t{group} << 24) | (0xB0U + channel) << 16 | std::uint32_t{number} << 8 | value}};
}

class standalone_midi : public ::testing::Test {
protected:
    standalone_midi()
    {
        settings->data().midi_templates = {with_pages(2, "A"), with_pages(1, "B"), with_pages(3, "C")};
        settings->data().active_midi_template = "A";
        // Actions are kept as text, so that a test can compare them and their order as strings.
        client.set_action_callback([this](const device_action& action) { actions.push_back(fmt::format("{}", action)); });
    }

    void show(const midi_mappings::midi_template& shown) { client.update_parameter_pages_from_active_template(shown); }
    // Acts as a focused client whether or not focus_acquired() was called; the unfocused case has
    // to call handle_client_action itself.
    void press(const client_action& action) { client.handle_client_action(action, true); }
    const midi::parameter_page& page(std::size_t index) const { return client.pages()->pages[index]; }
    std::uint8_t knob_value(std::size_t page_index, std::size_t index) const
    {
        // value() throws if the template put no knob there, so a wrong index fails the test
        // instead of reading an empty entry.
        return page(page_index).knobs[index].value().value;
    }

    std::shared_ptr<renderer::testing::recording_firmware_controller> firmware =
        std::make_shared<renderer::testing::recording_firmware_controller>();
    std::shared_ptr<odr::pmx::settings::settings_model> settings = std::make_shared<odr::pmx::settings::settings_model>();
    factory delegates;
    // Declared after the objects its constructor needs. The null accessibility hub makes these
    // tests cover the path without navigation texts.
    standalone_midi_client client{firmware, settings, nullptr, delegates};
    std::vector<std::string> actions;
};

TEST_F(standalone_midi, PageButtonsStopAtTheEndsAndTellTheCoprocessor)
{
    show(with_pages(3));
    // From page 0 the left press is refused. Of the right presses, two move to 1 and 2, the
    // release does nothing and the last is refused at page 2 of three, so the firmware hears only
    // 1 and 2.
    press(events::button_page_left{true});
    press(events::button_page_right{true});
    press(events::button_page_right{false});
    press(events::button_page_right{true});
    press(events::button_page_right{true});
    EXPECT_EQ(client.pages()->current_page, 2);
    EXPECT_THAT(firmware->midi_pages, ElementsAre(1, 2));
    show(with_pages(2));
    EXPECT_EQ(client.pages()->current_page, 1) << "moved back onto the last page";
    EXPECT_THAT(firmware->midi_pages, ElementsAre(1, 2, 1));
    // With no pages there is no last page to move to, so the index stays at 1 and the firmware
    // gets no further call.
    show(with_pages(0));
    EXPECT_EQ(client.pages()->current_page, 1);
    EXPECT_EQ(client.pages()->page_count, 0);
}

TEST_F(standalone_midi, PresetButtonsStepTheActiveTemplateWithoutWrapping)
{
    // A is first, so stepping back is refused. The next presses reach B and C and then stop, and
    // the release between them is ignored.
    press(events::button_preset_previous{true});
    EXPECT_EQ(settings->get_data().active_midi_template, "A");
    press(events::button_preset_next{true});
    press(events::button_preset_next{false});
    press(events::button_preset_next{true});
    press(events::button_preset_next{true});
    EXPECT_EQ(settings->get_data().active_midi_template, "C");
    press(events::button_preset_previous{true});
    EXPECT_EQ(settings->get_data().active_midi_template, "B");
    client.handle_client_action(events::button_preset_previous{true}, false);
    EXPECT_EQ(settings->get_data().active_midi_template, "B") << "unfocused";
}

TEST_F(standalone_midi, FocusSwitchesTheStandaloneOutputAndShowsThePage)
{
    client.focus_acquired();
    client.focus_released();
    EXPECT_THAT(firmware->standalone_midi, ElementsAre(true, false));
    ASSERT_EQ(actions.size(), 2U);
    EXPECT_THAT(actions[0], ::testing::StartsWith("set_odr_model midi_parameter"));
    EXPECT_EQ(actions[1], "set_page midi_parameter");
}

TEST_F(standalone_midi, TheMirrorStartsAtRestValuesAndOutlivesTemplateChanges)
{
    auto shown = with_pages(1);
    // One knob for each rest value, with a program change as the fourth to cover the separate
    // program mirror. No MIDI has arrived yet, so the values come from seed_mirror alone.
    shown.pages[0].knobs = {knob(midi_mappings::cc{0, 7}, knob_display_mode::bipolar_percent),
                            knob(midi_mappings::cc{0, 8}, knob_display_mode::gm_volume_db),
                            knob(midi_mappings::cc{0, 9}, knob_display_mode::unipolar_percent),
                            knob(midi_mappings::program_change{3}, knob_display_mode::bipolar_int)};
    show(shown);
    EXPECT_EQ(knob_value(0, 0), 64);
    EXPECT_EQ(knob_value(0, 1), 127);
    EXPECT_EQ(knob_value(0, 2), 0);
    EXPECT_EQ(knob_value(0, 3), 64);
    client.handle_midi_input(cc(0, 0, 7, 10));
    EXPECT_EQ(knob_value(0, 0), 10);
    // The empty template removes the knob in between, so the 10 seen afterwards can only come from
    // the mirror.
    show(with_pages(1));
    show(shown);
    EXPECT_EQ(knob_value(0, 0), 10) << "kept across template changes";
}

TEST_F(standalone_midi, MidiReachesEveryControlRoutedToItsNumberAndChannel)
{
    auto shown = with_pages(2);
    // Controller 20 is used on two channels and on two pages. The message on channel 2 must reach
    // both of its knobs, including the one on the page not shown, and leave the knob on channel 3
    // at rest.
    shown.pages[0].knobs[0] = knob(midi_mappings::cc{2, 20});
    shown.pages[0].knobs[1] = knob(midi_mappings::cc{3, 20});
    shown.pages[1].knobs[5] = knob(midi_mappings::cc{2, 20});
    shown.pages[0].buttons.emplace();
    (*shown.pages[0].buttons)[0] = button(midi_mappings::note_on{2, 60, 100});
    (*shown.pages[0].buttons)[1] = button(midi_mappings::program_change{2}, midi_mappings::trigger{5});
    show(shown);
    // Lights are refreshed on MIDI only while focused, and the check of the delegate's record
    // below depends on that.
    client.focus_acquired();

    client.handle_midi_input(cc(0, 2, 20, 99));
    EXPECT_EQ(knob_value(0, 0), 99);
    EXPECT_EQ(knob_value(0, 1), 0) << "another channel";
    EXPECT_EQ(knob_value(1, 5), 99);

    // Status 0x92 is a note on and 0x82 a note off, both on channel 2 with note 60, matching the
    // button's assignment.
    client.handle_midi_input({{0x20920000U | 60U << 8 | 100U}});
    EXPECT_EQ(page(0).buttons[0]->state, 1);
    client.handle_midi_input({{0x20820000U | 60U << 8 | 0U}});
    EXPECT_EQ(page(0).buttons[0]->state, 0) << "a note off darkens a toggle";
    EXPECT_THAT(delegates.delegate->lit, ::testing::Contains(true));

    client.handle_midi_input({{0x20C20000U | 5U << 8}});
    EXPECT_EQ(page(0).buttons[1]->state, 1);
    // MIDI 2.0: the value's upper seven bits, the program of the second word.
    client.handle_midi_input({{0x40B21400U, 0x40000000U}});
    // The second word 0x40000000 shifted right by 25 is 32; the controller number 0x14 in the
    // first word is 20.
    EXPECT_EQ(knob_value(0, 0), 32);
    // The program is 6, which differs from the trigger's 5, so the button goes dark.
    client.handle_midi_input({{0x40C20000U, 0x06000000U}});
    EXPECT_EQ(page(0).buttons[1]->state, 0);
    client.handle_midi_input({{0x10F80000U}});
    EXPECT_EQ(knob_value(0, 0), 32) << "system messages are ignored";
}

TEST(standalone_midi_buttons, TheLitRuleFollowsTheBehaviour)
{
    using midi_mappings::gate;
    using midi_mappings::increment;
    using midi_mappings::toggle;
    using midi_mappings::trigger;
    // The values sit on both sides of each limit: 64 for a gate from 0 to 127, 63 for the inverted
    // one, and a plain greater-than when off equals on. The increment is compared with its step of
    // 3.
    const std::vector<std::tuple<midi_mappings::button_behaviour, std::uint8_t, bool>> cases{
        {gate{0, 127}, 63, false},   {gate{0, 127}, 64, true},    {gate{127, 0}, 62, true},
        {gate{127, 0}, 63, false},   {toggle{10, 10}, 10, false}, {toggle{10, 10}, 11, true},
        {toggle{0, 1}, 1, true},     {toggle{0, 1}, 0, false},    {trigger{5}, 5, true},
        {trigger{5}, 6, false},      {increment{0, 127, 3, false}, 3, false},
        {increment{0, 127, 3, false}, 4, true},
    };
    // Each case gets a new client, so no mirrored value from an earlier case can carry over.
    for (const auto& [behaviour, value, lit] : cases) {
        auto firmware = std::make_shared<renderer::testing::recording_firmware_controller>();
        auto settings = std::make_shared<odr::pmx::settings::settings_model>();
        factory delegates;
        standalone_midi_client client{firmware, settings, nullptr, delegates};
        auto shown = with_pages(1);
        shown.pages[0].buttons.emplace();
        (*shown.pages[0].buttons)[0] = button(midi_mappings::cc{0, 1}, behaviour);
        client.update_parameter_pages_from_active_template(shown);
        client.handle_midi_input(cc(0, 0, 1, value));
        EXPECT_EQ(client.pages()->pages[0].buttons[0]->state, lit ? 1 : 0)
            << "behaviour " << behaviour.index() << " value " << int{value};
    }
}

TEST_F(standalone_midi, RelativeKnobsMoveOnlyOnTheControlsOwnGroup)
{
    auto shown = with_pages(1);
    shown.pages[0].knobs[0] = knob(midi_mappings::cc{0, 1}, knob_display_mode::unipolar_int, midi_mappings::relative{2});
    shown.pages[0].knobs[1] =
        knob(midi_mappings::cc{0, 2}, knob_display_mode::unipolar_int, midi_mappings::relative_offset{1});
    shown.pages[0].knobs[2] = knob(midi_mappings::cc{0, 3}, knob_display_mode::unipolar_int, midi_mappings::relative{0});
    show(shown);
    // Sets a starting position through group 0, so that the movements on group 4 have room in both
    // directions.
    client.handle_midi_input(cc(0, 0, 1, 100));
    EXPECT_EQ(knob_value(0, 0), 100) << "other groups set the value";
    client.handle_midi_input(cc(4, 0, 1, 0x7F));
    EXPECT_EQ(knob_value(0, 0), 100) << "-1 / 2 truncates to 0";
    // A movement of 4 divided by the step of 2 adds 2 to 100.
    client.handle_midi_input(cc(4, 0, 1, 4));
    EXPECT_EQ(knob_value(0, 0), 102);
    client.handle_midi_input(cc(4, 0, 1, 0x41));
    EXPECT_EQ(knob_value(0, 0), 71) << "102 + -63 / 2";
    // With relative_offset, 60 means 60 - 64 = -4, which would take the knob from 0 to -4.
    client.handle_midi_input(cc(4, 0, 2, 60));
    EXPECT_EQ(knob_value(0, 1), 0) << "clamped at 0";
    client.handle_midi_input(cc(4, 0, 3, 5));
    EXPECT_EQ(knob_value(0, 2), 0) << "step 0 changes nothing";
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
