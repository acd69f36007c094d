/*
 * Runs the client between a recorded MIDI sender and a delegate whose held buttons the tests set
 * by hand. DAW input enters through handle_midi_input and handle_sysex7, user input through the
 * two action handlers, and the results are read from the sender, the action list, the shared
 * models and the usage tracker. Many tests begin with a hello, because the client ignores other
 * DAW messages until then. Requests that are delayed run on the fixture's io_context, so they
 * happen while a test runs that loop.
 */
#include "dawcontrol/generic_daw/genericdaw_client.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/global_state/global_state_model.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace client_actions;
using vq::midi_support::testing::recording_midi_sender;

struct command {
    unsigned number;
    unsigned value;
    bool operator==(const command&) const = default;
};

// Lets GoogleTest print the numbers of commands when a comparison of two lists fails.
std::ostream& operator<<(std::ostream& out, const command& c)
{
    return out << '(' << c.number << ", " << c.value << ')';
}

// Buttons to be held are set through the public fields, and what the client reports is read back
// from them. A test sets shift or loop before the action that should see it.
class held_delegate final : public abstract_genericdaw_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    bool shift_held() const override { return shift; }
    void set_page_state(std::uint8_t state) override { page_state = state; }
    bool loop_held() const override { return loop; }
    void set_page_leds(bool on) override { page_leds = on; }
    void set_ring_leds(bool) override {}
    void set_shift_leds_suppressed(bool) override {}

    bool shift = false;
    bool loop = false;
    int refreshes = 0;
    std::uint8_t page_state = 0;
    bool page_leds = false;
};

class factory final : public testing::stub_delegate_factory {
public:
    std::unique_ptr<abstract_genericdaw_device_specific_delegate> create_genericdaw_delegate(
        std::shared_ptr<const genericdaw_state_model> state) override
    {
        lights = std::move(state);
        auto made = std::make_unique<held_delegate>();
        // A plain pointer is kept because the client owns the delegate. It is valid as long as
        // that client lives, and creating another client replaces it.
        delegate = made.get();
        return made;
    }
    std::shared_ptr<pmx::global_state_model> global_state() const override { return model; }

    held_delegate* delegate = nullptr;
    std::shared_ptr<const genericdaw_state_model> lights;
    std::shared_ptr<pmx::global_state_model> model = std::make_shared<pmx::global_state_model>();
};

class recording_tracker final : public abstract_data_tracker {
public:
    // Stores a copy, so the events can be examined after the call has returned.
    void record_event(protocol::data_tracking_event& event) override { events.push_back(event); }
    std::vector<protocol::data_tracking_event> events;
};

// Names and details of the device actions the client performed.
std::string describe(const device_action& action)
{
    namespace da = actions::device_actions;
    if (const auto* request = std::get_if<da::request_focus>(&action)) {
        return "focus " + std::string(request->client.value().view());
    }
    if (const auto* release = std::get_if<da::release_focus>(&action)) {
        return "release " + std::string(release->client.value().view());
    }
    if (const auto* follow = std::get_if<da::follow_genericdaw_focus>(&action)) {
        return "follow " + std::string(follow->identifier);
    }
    if (const auto* page = std::get_if<da::set_page>(&action)) {
        return "page " + std::string(page->name.view());
    }
    if (const auto* model = std::get_if<da::set_odr_model>(&action)) {
        return "model " + std::string(model->name.view());
    }
    // Unlisted actions are kept as an entry too, so an unexpected one still fails an exact
    // comparison of the list.
    return "other";
}

// The joycoder's five controls as controls 1 to 5 and the count-in, loop,
// metronome and automation buttons as 6 to 9 of the screen reader.
constexpr std::array<client_action_kind, 9> spoken_kinds{
    client_action_kind::joycoder_push_event, client_action_kind::joycoder_up_event,
    client_action_kind::joycoder_down_event, client_action_kind::joycoder_left_event,
    client_action_kind::joycoder_right_event, client_action_kind::button_count_in,
    client_action_kind::button_loop,         client_action_kind::button_metro,
    client_action_kind::button_automation};

std::shared_ptr<accessibility_hub> make_accessibility_hub()
{
    // The hub's own events are dropped; the tests read its controls directly.
    auto hub = std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    std::vector<accessible_control> controls;
    accessibility_hub::key_map keys;
    // Control ids start at 1, hence the id - 1 into the array. The text "?" remains visible if the
    // client never sets one.
    for (std::uint32_t id = 1; id <= spoken_kinds.size(); ++id) {
        controls.push_back({0, id, 0, accessibility_control_state::no_state, "?"});
        keys[make_client_action_key(spoken_kinds[id - 1])] = {id, 0};
    }
    hub->set_controls(accessibility_control_model(controls));
    hub->set_key_map(std::move(keys));
    return hub;
}

class GenericDawClient : public ::testing::Test {
protected:
    GenericDawClient()
    {
        // The time is taken inside the callback, so the delay checks measure the action itself and
        // not the moment the loop returned.
        client->set_action_callback([this](const device_action& action) {
            actions.push_back(describe(action));
            acted = std::chrono::steady_clock::now();
        });
    }

    void cc(std::uint8_t controller, std::uint8_t value)
    {
        client->handle_midi_input({{0x21BF0000u | (std::uint32_t{controller} << 8) | value, 0, 0, 0}});
    }
    void message(std::uint8_t id, std::uint8_t value, std::uint8_t index, const std::string& payload = {})
    {
        // The same framing as in sent messages: two zero bytes, 'D', 'C', 1 and 0, followed by id,
        // value, index and payload.
        std::vector<std::uint8_t> data{0, 0, 'D', 'C', 1, 0, id, value, index};
        data.insert(data.end(), payload.begin(), payload.end());
        client->handle_sysex7({generic_daw::maker_manufacturer_id(), data});
    }
    // Connects with protocol 4 and then names the DAW, with major version 12. A Logic name selects
    // the delayed behaviour, so no focus request is made at once.
    void hello()
    {
        cc(1, 4);
        message(7, 12, 0, "Logic Pro");
    }
    void focus()
    {
        client->focus_acquired();
        // Drops the actions recorded up to now, so a test sees just those that follow the focus.
        actions.clear();
    }
    // The commands sent since the last call.
    std::vector<command> sent()
    {
        std::vector<command> out;
        for (const auto& call : sender->calls) {
            // Calls without packets, such as SysEx messages, are skipped. From the others the
            // first packet is read: bits 8 to 14 are the controller, bits 0 to 6 the value.
            if (!call.packets.empty()) {
                const std::uint32_t word = call.packets[0].words[0];
                out.push_back({(word >> 8) & 0x7F, word & 0x7F});
            }
        }
        // Clearing here also lets tests call sent() merely to discard earlier output.
        sender->calls.clear();
        return out;
    }
    void run_for(std::chrono::milliseconds time)
    {
        // An io_context that ran out of work stays stopped, and running it again would return at
        // once without this.
        context.restart();
        context.run_for(time);
    }
    // Runs the loop until the client performed an action; false after a
    // generous while.
    bool run_until_acted()
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // One handler may run without causing an action, so the loop goes on until an action is
        // recorded or the deadline passes.
        while (actions.empty() && std::chrono::steady_clock::now() < deadline) {
            context.restart();
            context.run_one_until(deadline);
        }
        return !actions.empty();
    }
    held_delegate& delegate() { return *delegates.delegate; }

    boost::asio::io_context context;
    std::shared_ptr<recording_midi_sender> sender = std::make_shared<recording_midi_sender>();
    factory delegates;
    std::shared_ptr<models::fluxplay_engine_model> engines = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<models::device_plugin_chain_model> chain = std::make_shared<models::device_plugin_chain_model>();
    std::shared_ptr<recording_tracker> tracker = std::make_shared<recording_tracker>();
    std::shared_ptr<accessibility_hub> accessibility = make_accessibility_hub();
    // Comes after the members it is built from, since members are initialized in the order of
    // their declaration.
    std::shared_ptr<genericdaw_client> client = std::make_shared<genericdaw_client>(
        accessibility, engines, chain, tracker, sender, delegates, context, false, 1);
    std::vector<std::string> actions;
    std::chrono::steady_clock::time_point acted;  // of the last action
};

TEST_F(GenericDawClient, DropsAllButTheHelloWhileDisconnectedAndAsksForTheFocusLater)
{
    // None of these may have an effect before the hello: no flag, no command for the play button
    // and no focus to acquire.
    cc(16, 1);
    message(0x48, 0, 0, "Bass");
    client->handle_client_action(button_play{true}, true);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(client->converter().state().flag_16());
    EXPECT_FALSE(client->can_acquire_focus());

    // The parameters page is off, then the hello is answered.
    const auto answered = std::chrono::steady_clock::now();
    cc(1, 4);
    EXPECT_EQ(sent(), (std::vector<command>{{5, 0}, {1, 4}}));
    EXPECT_TRUE(delegates.model->genericdaw_available());
    EXPECT_TRUE(client->can_acquire_focus());
    // The hello alone does not ask for the focus; that waits for the delay, which leaves time for
    // the DAW's name to arrive.
    EXPECT_TRUE(actions.empty());
    ASSERT_TRUE(run_until_acted()) << "the request for the focus";
    EXPECT_EQ(actions, (std::vector<std::string>{"focus genericdaw"}));
    EXPECT_GE(acted - answered, 100ms);
}

TEST_F(GenericDawClient, ANonLogicNameAsksAtOnceAndCancelsTheDelayedRequest)
{
    cc(1, 4);
    message(7, 5, 0, "Bitwig");
    EXPECT_EQ(actions, (std::vector<std::string>{"focus genericdaw"}));
    // Longer than the 100 ms delay, so a request that had not been cancelled would show up as a
    // second action.
    run_for(150ms);
    EXPECT_EQ(actions.size(), 1u);
    // Without the debounce a focus change is followed at once.
    message(0x41, 0, 0, "plugin-a");
    EXPECT_EQ(actions.back(), "follow plugin-a");
}

TEST_F(GenericDawClient, FocusFollowIsDebouncedForALogicName)
{
    hello();
    ASSERT_TRUE(run_until_acted()) << "the request for the focus";
    actions.clear();
    message(0x41, 0, 0, "first");
    // If the second message did not restart the delay, the action would come about 50 ms after it,
    // and the check for 100 ms would fail.
    std::this_thread::sleep_for(50ms);  // within the delay, the loop not running
    const auto last = std::chrono::steady_clock::now();
    message(0x41, 0, 0, "second");
    ASSERT_TRUE(run_until_acted()) << "the focus follow";
    EXPECT_EQ(actions, (std::vector<std::string>{"follow second"}));
    EXPECT_GE(acted - last, 100ms);  // the delay began again with the second
}

TEST_F(GenericDawClient, TheEngineTakesTheDawTempoPastTheTolerance)
{
    hello();
    // The length is passed because the data starts with a NUL byte. It encodes 50 000 000 units,
    // or 120 bpm.
    message(25, 0, 0, std::string("\x00\x61\x6b\x17", 4));
    EXPECT_FLOAT_EQ(engines->data().midi_configuration.tempo, 120.0F);
    message(25, 0, 0, std::string("\x00\x0e\x4e\x1c", 4));  // 60 000 000: 100 bpm
    EXPECT_FLOAT_EQ(engines->data().midi_configuration.tempo, 100.0F);
    // The engine and the mixer page must agree on the tempo after the change.
    EXPECT_FLOAT_EQ(client->mixer_model()->daw_tempo(), engines->data().midi_configuration.tempo);
}

TEST_F(GenericDawClient, GoodbyeAndALostHostGiveTheFocusBack)
{
    // The second round also shows that a new hello brings the client back after a goodbye.
    for (const bool by_host : {false, true}) {
        hello();
        focus();
        message(0x48, 0, 1, "Bass");
        if (by_host) {
            // The lost host is reported as a device event, whereas a goodbye arrives as controller
            // 2. Both must end in the same state.
            client->handle_client_action(focus_events_device_connection_state{false, false}, true);
        } else {
            cc(2, 0);
        }
        // The order matters in this check: the client's own focus is released first, then the
        // standalone page is requested.
        EXPECT_EQ(actions, (std::vector<std::string>{"release genericdaw", "focus standalone_midi"})) << by_host;
        EXPECT_FALSE(delegates.model->genericdaw_available());
        EXPECT_TRUE(client->mixer_model()->get_data().track_infos[1].name.empty());
        EXPECT_FALSE(client->can_acquire_focus());
        client->focus_released();
        actions.clear();
        // Nothing reaches the DAW any more.
        sent();
        client->handle_client_action(button_shift{true}, false);
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(GenericDawClient, TransportAndLoopWithTheJoycoder)
{
    hello();
    sent();
    EXPECT_TRUE(client->handle_unfocused_action(button_play{true}));
    // The release is handled as well but sends nothing: one press gives one {16, 1}.
    EXPECT_TRUE(client->handle_unfocused_action(button_play{false}));
    delegate().loop = true;
    // With loop held, a turn sends its direction and not its size: 3 becomes 1 and -2 becomes 127.
    client->handle_unfocused_action(joycoder_encoder_event{3});
    client->handle_unfocused_action(joycoder_encoder_event{-2});
    delegate().loop = false;
    // Two releases yield a single {22, 1}, since loop served as a modifier for the turns before
    // and one release is not taken as a toggle.
    client->handle_unfocused_action(button_loop{false});
    client->handle_unfocused_action(button_loop{false});
    delegate().shift = true;
    client->handle_unfocused_action(joycoder_push_event{true});
    // Returning false tells the caller that the client did not use the button, and no command is
    // sent for it.
    EXPECT_FALSE(client->handle_unfocused_action(button_mute{true}));
    EXPECT_EQ(sent(), (std::vector<command>{{16, 1}, {53, 1}, {53, 127}, {22, 1}, {97, 1}}));
}

TEST_F(GenericDawClient, DirectionsFollowTheOrientationAndThePage)
{
    hello();
    focus();
    // Orientation 1 means that the tracks run downwards.
    message(3, 1, 0, "track_orientation");
    sent();
    for (const auto& direction : {client_action{joycoder_left_event{true}}, client_action{joycoder_right_event{true}},
                                  client_action{joycoder_up_event{true}}, client_action{joycoder_down_event{true}}}) {
        client->handle_unfocused_action(direction);
    }
    // Off the parameters page all four directions step through the tracks with command 48: left
    // and up go back, right and down go forward.
    EXPECT_EQ(sent(), (std::vector<command>{{48, 127}, {48, 1}, {48, 127}, {48, 1}}));
    client->set_mixer_focus(genericdaw_client::parameters);
    sent();
    client->handle_unfocused_action(joycoder_left_event{true});
    client->handle_unfocused_action(joycoder_right_event{true});
    // On the parameters page left and right turn to the clips instead, command 50.
    EXPECT_EQ(sent(), (std::vector<command>{{50, 127}, {50, 1}}));

    // Shift with up and down switch the encoders between pan and volume.
    client->set_mixer_focus(genericdaw_client::volume);
    delegate().shift = true;
    client->handle_unfocused_action(joycoder_up_event{true});
    EXPECT_EQ(client->mixer_model()->focus(), genericdaw_client::pan);
    // The delegate is told of the new page together with the model, so the two must match.
    EXPECT_EQ(delegate().page_state, genericdaw_client::pan);
    client->handle_unfocused_action(joycoder_down_event{true});
    EXPECT_EQ(client->mixer_model()->focus(), genericdaw_client::volume);
}

TEST_F(GenericDawClient, TheJoycodersSpokenNamesFollowItsFocusShiftOrientationAndPage)
{
    // One situation and the five texts expected in it. The texts depend on all of these fields
    // together, which is why they are listed as rows.
    struct row {
        const char* name;
        bool joycoder;
        bool focused;
        bool shift;
        std::uint8_t orientation;
        bool parameters;
        // Push, up, down, left, right.
        std::array<const char*, 5> texts;
    };
    const std::vector<row> rows{
        {"without the joycoder", false, true, false, 0, false,
         {"4-D encoder Push", "4-D encoder Up", "4-D encoder Down", "4-D encoder Left", "4-D encoder Right"}},
        {"Shift while not focused", true, false, true, 0, false,
         {"4-D encoder Push", "4-D encoder Up", "4-D encoder Down", "4-D encoder Left", "4-D encoder Right"}},
        {"tracks across", true, true, false, 0, false,
         {"Play current clip", "Previous Clip", "Next Clip", "Previous Track", "Next Track"}},
        {"tracks down, not focused", true, false, false, 1, false,
         {"Play current clip", "Previous Track", "Next Track", "Previous Clip", "Next Clip"}},
        {"tracks down, parameters page", true, true, false, 1, true,
         {"Play current clip", "Previous Track", "Next Track", "Previous Clip", "Next Clip"}},
        {"tracks down, volume page", true, true, false, 1, false,
         {"Play current clip", "Previous Track", "Next Track", "Previous Track", "Next Track"}},
        {"Shift on the volume page", true, true, true, 0, false,
         {"Stop current track", "Switch encoder focus to panorama", "Switch encoder focus to volume",
          "4-D encoder Left", "4-D encoder Right"}},
        {"Shift on the parameters page", true, true, true, 1, true,
         {"Stop current track", "4-D encoder Up", "4-D encoder Down", "4-D encoder Left", "4-D encoder Right"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto hub = make_accessibility_hub();
        // A new client and hub for each row, because the secondary focus, the orientation and the
        // texts of the row before would otherwise carry over.
        client = std::make_shared<genericdaw_client>(hub, engines, chain, tracker, sender, delegates, context, false, 1);
        hello();
        if (r.focused) {
            focus();
        }
        client->set_mixer_focus(r.parameters ? genericdaw_client::parameters : genericdaw_client::volume);
        message(3, r.orientation, 0, "track_orientation");
        if (r.joycoder) {
            // This event is what marks the joycoder as belonging to the client; rows without it
            // expect the general encoder names.
            EXPECT_TRUE(client->handle_unfocused_action(
                focus_events_secondary_focus_acquired{vq::symbol("joycoder")}));
        }
        // The delegate's state is set before the shift event, so the client finds shift held in
        // both places when it renews the texts.
        delegate().shift = r.shift;
        client->handle_client_action(button_shift{r.shift}, r.focused);
        for (std::size_t control = 0; control < r.texts.size(); ++control) {
            // The texts count from 0 and the controls from 1. Modifier 0 is the unshifted entry
            // made in make_accessibility_hub.
            const auto* spoken = hub->controls().find(static_cast<std::uint32_t>(control + 1), 0);
            ASSERT_NE(spoken, nullptr);
            EXPECT_EQ(spoken->text, r.texts[control]) << "control " << control;
        }
    }
}

TEST_F(GenericDawClient, TheDawsCountInLoopMetronomeAndAutomationStatesReachTheirButtons)
{
    hello();
    // Each pair joins a DAW controller to a control of the hub: 19 to count-in, 22 to loop, 23 to
    // metronome and 35 to automation.
    for (const auto& [controller, control] : {std::pair{19, 6U}, {22, 7U}, {23, 8U}, {35, 9U}}) {
        cc(static_cast<std::uint8_t>(controller), 1);
        EXPECT_EQ(accessibility->controls().find(control, 0)->state, accessibility_control_state::on) << controller;
        cc(static_cast<std::uint8_t>(controller), 0);
        EXPECT_EQ(accessibility->controls().find(control, 0)->state, accessibility_control_state::off) << controller;
    }
    // Nothing is told while no DAW is there.
    cc(2, 0);
    // The state was left off by the loop above, so a message let through by mistake would turn it
    // on.
    cc(19, 1);
    EXPECT_EQ(accessibility->controls().find(6, 0)->state, accessibility_control_state::off);
}

TEST_F(GenericDawClient, KnobsScaleByResolutionAndDisplayButtonsSkipMasterAndEmptyTracks)
{
    // Protocol 3 scales knobs differently: the same turn of 0.01 gives 15 here and 10 with
    // protocol 4 below.
    cc(1, 3);
    focus();
    // Messages count tracks from 0 and buttons from 1, so these are the tracks of buttons 3 and 4.
    message(0x40, 3, 2);  // audio
    message(0x40, 6, 3);  // master
    sent();
    client->handle_client_action(erp_event{1, 0.01F}, true);
    // A zero turn sends nothing, and neither does the next one, which comes while the client is
    // not focused.
    client->handle_client_action(erp_event{2, 0.0F}, true);
    client->handle_client_action(erp_event{2, 0.01F}, false);
    delegate().shift = true;
    client->handle_client_action(display_button{true, 3}, true);
    // Button 4 is the master track and button 5 an empty one, so of the three shifted presses only
    // button 3 sends a solo, {68, 2}.
    client->handle_client_action(display_button{true, 4}, true);
    client->handle_client_action(display_button{true, 5}, true);
    delegate().shift = false;
    client->handle_client_action(display_button{true, 3}, true);
    // The release adds no command; {67, 2} comes from the press.
    client->handle_client_action(display_button{false, 3}, true);
    EXPECT_EQ(sent(), (std::vector<command>{{80, 15}, {68, 2}, {67, 2}}));

    // Protocol 4: times 16; with the high resolution the delta as it is.
    cc(1, 4);
    sent();
    client->handle_client_action(erp_event{1, 0.01F}, true);
    // 0.01 * 16 = 0.16, and 0.16 * 63 = 10.08 rounds to 10. Knob 1 is track 0, hence command 80.
    EXPECT_EQ(sent(), (std::vector<command>{{80, 10}}));
}

TEST_F(GenericDawClient, MixerFocusChangesAreUsageEventsWithTheDaw)
{
    hello();
    tracker->events.clear();
    client->set_mixer_focus(genericdaw_client::parameters);
    // Setting the same focus again must not be recorded, so one event is expected for two calls.
    client->set_mixer_focus(genericdaw_client::parameters);
    ASSERT_EQ(tracker->events.size(), 1u);
    const auto& event = tracker->events[0];
    EXPECT_EQ(event.name, "Focus Changed");
    EXPECT_EQ(event.extra_values.at("Subpage").value, protocol::property_value{std::string("parameters")}.value);
    EXPECT_EQ(event.extra_values.at("DAW Name").value, protocol::property_value{std::string("Logic Pro")}.value);
    // The number is compared as std::uint64_t because the property value also holds its type;
    // another integer type may not compare equal.
    EXPECT_EQ(event.extra_values.at("DAW Major Version").value, protocol::property_value{std::uint64_t{12}}.value);
    EXPECT_TRUE(delegates.model->parameters_page_active());
    // Only the parameters page follows the DAW's focused plug-in.
    EXPECT_TRUE(delegates.model->follow_daw_plugin());
    client->set_mixer_focus(genericdaw_client::pan);
    EXPECT_FALSE(delegates.model->follow_daw_plugin());
}

// The focus switcher leaves the record of a focus change to the client: it
// names the mixer page's focus, the page before and the button, with the DAW.
TEST_F(GenericDawClient, AFocusChangeIsRecordedWithTheMixerFocusThePageBeforeAndTheDaw)
{
    hello();
    client->set_mixer_focus(genericdaw_client::pan);
    // Cleared after the switch to pan, which records an event of its own.
    tracker->events.clear();
    const std::optional<client_action> button = client_action{button_daw{true}};
    // True means that the client made the record itself. The argument holds the page before and
    // the button that caused the change.
    EXPECT_TRUE(client->record_focus_change({"standalone_midi", button}));
    ASSERT_EQ(tracker->events.size(), 1u);
    const auto& event = tracker->events[0];
    EXPECT_EQ(event.name, "Focus Changed");
    EXPECT_EQ(event.value.value, protocol::property_value{std::string("genericdaw")}.value);
    EXPECT_EQ(event.extra_values.at("Subpage").value, protocol::property_value{std::string("pan")}.value);
    EXPECT_EQ(event.extra_values.at("Previous Page").value,
              protocol::property_value{std::string("standalone_midi")}.value);
    EXPECT_EQ(event.extra_values.at("DAW Name").value, protocol::property_value{std::string("Logic Pro")}.value);
}

TEST_F(GenericDawClient, ChainsAndSelectionsReachTheDevicesChainModel)
{
    hello();
    focus();
    message(0x71, 0, 0, std::string("EQ\0{\"n\":\"Rack\",\"c\":[\"A\",\"B\"]}\0", 30));
    EXPECT_TRUE(chain->get_data().active);
    // Entries of all levels count: EQ, Rack and Rack's children A and B.
    EXPECT_EQ(chain->visible_count(), 4u);
    EXPECT_TRUE(delegates.model->plugin_button_available());

    // The path {1, 1} is the second child of the second item. In the flat order EQ 0, Rack 1, A 2,
    // B 3 that is index 3.
    message(0x70, 0, 1, std::string("\x01", 1));
    EXPECT_EQ(chain->get_data().selected_index, 3u);
    ASSERT_FALSE(tracker->events.empty());
    EXPECT_EQ(tracker->events.back().name, "DAW Plugin Selected");
    EXPECT_EQ(tracker->events.back().value.value, protocol::property_value{std::string("B")}.value);

    // A display button on the parameters page selects through the DAW.
    client->set_mixer_focus(genericdaw_client::parameters);
    // Leaves the selection as the sole recorded call, so calls[0] is the one to examine.
    sender->calls.clear();
    client->handle_client_action(display_button{true, 1}, true);
    ASSERT_EQ(sender->calls.size(), 1u);
    ASSERT_TRUE(sender->calls[0].message);
    const auto& data = sender->calls[0].message->data;
    // Button 1 selects the first item, path {0}. After the six framing bytes the id 0x70, the
    // value 0 and that index remain.
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 6, data.end()), (std::vector<std::uint8_t>{0x70, 0, 0}));

    // The goodbye empties the shared chain model and also removes its selection sender, so the
    // model can no longer send selections through this client.
    cc(2, 0);
    EXPECT_FALSE(chain->get_data().active);
    EXPECT_TRUE(chain->get_data().entries.empty());
    EXPECT_FALSE(chain->has_selection_sender());
}

// Records which notification arrived.
class recording_mixer_observer final : public models::mixer_viewmodel::observer {
public:
    void model_changed(const models::mixer_viewmodel&) override { heard.push_back("model"); }
    void meters_changed(const models::mixer_viewmodel&) override { heard.push_back("meters"); }
    void track_property_changed(const models::mixer_viewmodel&, std::int32_t track,
                                models::track_info_property property) override
    {
        // Written as track:property, so "1:13" is property number 13 of track 1; a reordered
        // enumeration changes these texts.
        heard.push_back(std::to_string(track) + ":" + std::to_string(static_cast<int>(property)));
    }
    void property_changed(const models::mixer_viewmodel&) override { heard.push_back("property"); }
    std::vector<std::string> heard;
};

TEST_F(GenericDawClient, TheMixerHearsOneMostSpecificNotificationPerMessage)
{
    auto observer = std::make_shared<recording_mixer_observer>();
    // Set before the hello, so the full model notification it causes is the first entry.
    client->mixer_model()->set_observer(observer);
    cc(1, 4);
    cc(81, 127);
    message(0x48, 0, 2, "Bass");
    // Track 9 does not exist and the second "Live" changes nothing, so neither adds an entry. Both
    // entries for track 2 come from its name message.
    message(0x43, 1, 9);
    message(7, 1, 0, "Live");
    message(7, 1, 0, "Live");
    message(0x49, 2, 0, "\x7f");
    EXPECT_EQ(observer->heard, (std::vector<std::string>{"model", "1:13", "2:6", "2:10", "property",
                                                         "meters"}));
    const auto& tracks = client->mixer_model()->get_data().track_infos;
    EXPECT_FLOAT_EQ(tracks[1].volume, 1.0F);
    EXPECT_EQ(tracks[2].name, "Bass");
    EXPECT_EQ(client->mixer_model()->page_style(), 1);
    EXPECT_FLOAT_EQ(tracks[0].meter[0], 1.0F);
}

}  // namespace
}  // namespace vq::odr::renderer
