/*
 * Drives an mcu_client with actions and DAW input, and checks the packets it sends, the lights it
 * keeps and how often it refreshes the LEDs. The fixture puts a recording sender where the MIDI
 * output would be, and a factory that hands out a counting delegate and keeps the light state
 * given to it. Since take empties the record, each check sees just the packets sent since the one
 * before. The last test uses mcu_communicator directly, without a client.
 */
#include "dawcontrol/mackie_control/mcu_client.hpp"

#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/global_state/global_state_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace client_actions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The first words of the packets sent; every packet's other words are checked
// to be 0.
class recording_sender final : public vq::midi_support::abstract_midi_sender {
public:
    void send_universal_packet(const midi::universal_packet& packet) override
    {
        // The OR of the three words is 0 only when each of them is 0.
        EXPECT_EQ(packet.words[1] | packet.words[2] | packet.words[3], 0u);
        words.push_back(packet.words[0]);
    }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        for (const auto& packet : packets) {
            send_universal_packet(packet);
        }
    }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override { ADD_FAILURE() << "no sysex expected"; }
    void send_sysex7(std::uint8_t, const midi::sysex7&) override { ADD_FAILURE() << "no sysex expected"; }

    std::vector<std::uint32_t> take() { return std::exchange(words, {}); }

    std::vector<std::uint32_t> words;
};

// Kept outside the delegate, which is handed over as a unique_ptr, so that the tests can still
// read the counts.
struct delegate_calls {
    int refreshes = 0;
    std::vector<bool> ring;
};

class counting_delegate final : public abstract_mcu_device_specific_delegate {
public:
    explicit counting_delegate(delegate_calls& calls) : calls_(calls) {}
    void refresh_leds() override { ++calls_.refreshes; }
    void set_ring_active(bool active) override { calls_.ring.push_back(active); }

private:
    // A reference into the factory, which therefore has to outlive the delegate.
    delegate_calls& calls_;
};

class factory final : public testing::stub_delegate_factory {
public:
    std::unique_ptr<abstract_mcu_device_specific_delegate> create_mcu_delegate(
        std::shared_ptr<const mcu_state_model> state) override
    {
        // Keeps the state passed to the delegate, so that the tests read the same lights the
        // delegate would.
        lights = std::move(state);
        return std::make_unique<counting_delegate>(calls);
    }
    std::shared_ptr<pmx::global_state_model> global_state() const override { return model; }

    delegate_calls calls;
    std::shared_ptr<const mcu_state_model> lights;
    std::shared_ptr<pmx::global_state_model> model = std::make_shared<pmx::global_state_model>();
};

class McuClient : public ::testing::Test {
protected:
    // In a first word such as 0x21905E01, 2 is the message type, 1 the group, 0x90 the status with
    // its channel, 0x5E the note and 0x01 the velocity.
    void from_daw(std::uint32_t first_word) { client.handle_midi_input(midi::universal_packet{{first_word, 0, 0, 0}}); }

    std::shared_ptr<recording_sender> sender = std::make_shared<recording_sender>();
    // Declared before the client, so it is built first and destroyed last. The client's
    // constructor uses it, and the delegate refers to its counts.
    factory delegates;
    // Group 1 is why the expected words in the client tests begin with 0x21.
    mcu_client client{sender, delegates, 1};
};

TEST_F(McuClient, ButtonsAndJoycoderDirectionsSendNoteOnsOnChannelOneAndAReleaseHasVelocityZero)
{
    EXPECT_EQ(client.name().value().view(), "mackiecontrol");
    EXPECT_FALSE(client.can_acquire_focus());
    EXPECT_TRUE(client.can_release_focus());

    const std::vector<std::pair<client_action, std::uint8_t>> presses{
        {button_play{true}, 0x5E},         {button_stop{true}, 0x5D},          {button_rec{true}, 0x5F},
        {button_loop{true}, 0x56},         {joycoder_up_event{true}, 0x60},    {joycoder_down_event{true}, 0x61},
        {joycoder_left_event{true}, 0x62}, {joycoder_right_event{true}, 0x63},
    };
    for (const auto& [action, note] : presses) {
        client.handle_unfocused_action(action);
        auto released = action;
        // Not every alternative of the variant has a pressed member, and the visitor must compile
        // for all of them, hence the requires test.
        std::visit([](auto& button) {
            if constexpr (requires { button.pressed; }) {
                button.pressed = false;
            }
        }, released);
        EXPECT_TRUE(client.handle_unfocused_action(released));
        // For Play this is 0x21900000 | 0x5E << 8 = 0x21905E00, which is the release; the press
        // adds velocity 0x7F.
        const std::uint32_t note_on = 0x21900000u | std::uint32_t{note} << 8;
        EXPECT_THAT(sender->take(), ElementsAre(note_on | 0x7F, note_on)) << int{note};
    }
    // Eight actions, each pressed and released, with one refresh for each of the 16 calls.
    EXPECT_EQ(delegates.calls.refreshes, 16);
}

TEST_F(McuClient, AJogTurnSendsSignAndMagnitudeAndAFasterTurnCountsAsSixtyThreeSteps)
{
    // 63 and 64 lie on either side of the limit and both give 0x3F. -64 gives 0x40 | 0x3F = 0x7F,
    // and INT32_MIN covers the magnitude that has no 32-bit value.
    const std::vector<std::pair<std::int32_t, std::uint8_t>> turns{
        {-3, 0x43}, {5, 0x05}, {0, 0x00}, {63, 0x3F}, {64, 0x3F}, {-64, 0x7F}, {1000, 0x3F},
        {INT32_MIN, 0x7F}, {INT32_MAX, 0x3F},
    };
    for (const auto& [steps, value] : turns) {
        EXPECT_TRUE(client.handle_unfocused_action(joycoder_encoder_event{steps}));
        EXPECT_THAT(sender->take(), ElementsAre(0x21B03C00u | value)) << steps;
    }
}

TEST_F(McuClient, OnlyChannelOneNoteOnsOfTheTransportNotesChangeTheLightsAndEachChangeRefreshesOnce)
{
    // Velocity 1 is enough to turn a light on; any velocity but 0 does.
    from_daw(0x21905E01);  // Play on
    EXPECT_TRUE(delegates.lights->play);
    EXPECT_EQ(delegates.calls.refreshes, 1);
    from_daw(0x21905E7F);  // the same state again
    from_daw(0x21805E00);  // a note-off changes nothing
    from_daw(0x21915E00);  // nor channel 2
    from_daw(0x41905E00);  // nor a MIDI 2.0 note-on
    from_daw(0x21906000);  // nor another note
    EXPECT_TRUE(delegates.lights->play);
    EXPECT_EQ(delegates.calls.refreshes, 1);

    // Play goes off, then Stop, Record and Cycle come on: four changes on top of the first make
    // the five refreshes expected below.
    from_daw(0x21905E00);
    from_daw(0x21905D7F);
    from_daw(0x21905F7F);
    from_daw(0x2190567F);
    EXPECT_FALSE(delegates.lights->play);
    EXPECT_TRUE(delegates.lights->stop && delegates.lights->record && delegates.lights->loop);
    EXPECT_EQ(delegates.calls.refreshes, 5);
    // Input from the DAW is never echoed back to it in this sequence.
    EXPECT_THAT(sender->take(), IsEmpty());
}

TEST_F(McuClient, DeviceEventsAreSentWithoutRefreshAndIgnoredWhileAGenericDawIsConnected)
{
    client.handle_client_action(button_play{true}, false);
    client.handle_client_action(joycoder_encoder_event{-2}, false);
    client.handle_client_action(joycoder_push_event{true}, false);
    client.handle_client_action(display_button{true, 3}, false);
    // Just Play and the jog turn produce packets; the joycoder push and the display button send
    // nothing. The turn of -2 becomes 0x40 | 2 = 0x42.
    EXPECT_THAT(sender->take(), ElementsAre(0x21905E7Fu, 0x21B03C42u));
    EXPECT_EQ(delegates.calls.refreshes, 0);

    // From here on nothing may be sent, whichever value the second argument has.
    delegates.model->set_genericdaw_available(true);
    client.handle_client_action(button_play{false}, false);
    client.handle_client_action(joycoder_left_event{true}, true);
    EXPECT_THAT(sender->take(), IsEmpty());
}

TEST_F(McuClient, TheOtherTransportButtonsOnlyRefreshAndOnlyTheJoycoderSecondaryFocusIsTaken)
{
    for (const client_action& action : std::vector<client_action>{
             button_tempo{true}, button_metro{true}, button_automation{true}, button_restart{true},
             button_count_in{true}, joycoder_push_event{true}, joycoder_touch_event{true}}) {
        EXPECT_TRUE(client.handle_unfocused_action(action));
    }
    // One refresh for each of the seven actions above, though none of them sends a packet.
    EXPECT_EQ(delegates.calls.refreshes, 7);
    EXPECT_FALSE(client.handle_unfocused_action(button_undo{true}));
    EXPECT_FALSE(client.handle_unfocused_action(display_button{true, 8}));
    EXPECT_THAT(sender->take(), IsEmpty());

    const vq::symbol joycoder("joycoder");
    const vq::symbol other("encoders");
    EXPECT_FALSE(client.handle_unfocused_action(focus_events_secondary_focus_acquired{other}));
    // A release before any acquisition is not taken, even with the right symbol.
    EXPECT_FALSE(client.handle_unfocused_action(focus_events_secondary_focus_released{joycoder}));
    EXPECT_TRUE(client.handle_unfocused_action(focus_events_secondary_focus_acquired{joycoder}));
    EXPECT_TRUE(client.joycoder_focus());
    // Acquiring the focus a second time reports false and must not refresh again, so the count is
    // 7 + 1 = 8.
    EXPECT_FALSE(client.handle_unfocused_action(focus_events_secondary_focus_acquired{joycoder}));
    EXPECT_EQ(delegates.calls.refreshes, 8);
    EXPECT_FALSE(client.handle_unfocused_action(focus_events_secondary_focus_released{other}));
    EXPECT_TRUE(client.handle_unfocused_action(focus_events_secondary_focus_released{joycoder}));
    EXPECT_FALSE(client.joycoder_focus());
    // The release leaves the count at 8, yet it still turns the ring off, as the last check shows.
    EXPECT_EQ(delegates.calls.refreshes, 8);
    EXPECT_THAT(delegates.calls.ring, ElementsAre(true, false));
}

TEST(McuCommunicator, AnEmptySenderDropsEveryMessageAndTheGroupIsCutToFourBits)
{
    // Calling an empty std::function throws std::bad_function_call, so these two calls also show
    // that it is tested first.
    mcu_communicator silent({}, 1);
    silent.send_play(true);
    silent.send_jog(3);

    std::vector<std::uint32_t> words;
    // The low four bits of 0x13 are 3, which makes the word begin with 0x23.
    mcu_communicator wide([&](const midi::universal_packet& packet) { words.push_back(packet.words[0]); }, 0x13);
    wide.send_stop(true);
    EXPECT_THAT(words, ElementsAre(0x23905D7Fu));
}

}  // namespace
}  // namespace vq::odr::renderer
