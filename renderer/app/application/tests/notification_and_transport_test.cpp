#include "app/testing/midi_peer.hpp"
#include "app/testing/standin_agent.hpp"
#include "app/testing/waiting.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

// The renderer as the stand-in runs it: a global notification from the
// agent stand-in takes the screen until Skip, a display button of the
// coprocessor simulator, gives it back; without a DAW on the generic DAW
// protocol the transport buttons speak Mackie Control on the DAW group.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace models::testing;
using ::testing::ElementsAre;

constexpr unsigned midi_button = 6;
constexpr unsigned play_button = 10;
constexpr unsigned display_button_8 = 19;
constexpr int settings_page = 5;
constexpr int notification_page = 8;

class StandInNotificationsAndTransport : public testing::standin_agent_test {
protected:
    std::string focused()
    {
        std::promise<std::string> name;
        application->dispatchOnEventThread([&] {
            const auto client = application->clientManager().focusedClient();
            name.set_value(client ? std::string(client->value().view()) : std::string());
        });
        return name.get_future().get();
    }
    // The DAW group's packets that the coprocessor got, as first words.
    std::vector<std::uint32_t> daw_group_words()
    {
        std::vector<std::uint32_t> words;
        for (const auto& packet : simulated->coprocessor().midi_packets()) {
            if (packet.group() == 1) {
                words.push_back(packet.words[0]);
            }
        }
        return words;
    }
};

TEST_F(StandInNotificationsAndTransport, AGlobalNotificationFromTheAgentTakesTheFocusAndSkipGivesItBack)
{
    // The settings page holds the focus first.
    hold({shift_button});
    hold({shift_button, midi_button});
    hold({shift_button});
    hold({});
    ASSERT_TRUE(testing::process_events_until([&] { return page() == settings_page; }));
    ASSERT_EQ(focused(), "settings");

    ASSERT_TRUE(agent->send(array({2, "handshake",
                                   array({map({{"host_protocol_version", "2.4.0"},
                                               {"symbol_registry", array({"handshake_reply"})},
                                               {"agent_version", "agent 5"},
                                               {"utc_clock", "2025-03-01T14:05:09+0000"},
                                               {"disable_heartbeat_validation", true}})})})
                                .encoded()));
    ASSERT_TRUE(agent->send(
        array({2, "global_notification",
               array({map({{"blocking_state", "focus_unreleasable"},
                           {"notification", map({{"level", "update"}, {"title", "New sounds are ready"}})}})})})
            .encoded()));
    ASSERT_TRUE(testing::process_events_until([&] { return page() == notification_page; }));
    EXPECT_EQ(focused(), "notification");
    const auto* dialog =
        qobject_cast<const Dialog*>(application->displayRenderer().deviceDisplayModel().notifications()->dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->showing());
    EXPECT_EQ(dialog->title(), "New sounds are ready");

    // While it holds the focus the settings button cannot take it.
    hold({shift_button});
    hold({shift_button, midi_button});
    hold({shift_button});
    hold({});
    EXPECT_EQ(focused(), "notification");

    hold({display_button_8});
    hold({});
    ASSERT_TRUE(testing::process_events_until([&] { return page() == settings_page; }));
    EXPECT_EQ(focused(), "settings");
}

TEST_F(StandInNotificationsAndTransport, WithoutAGenericDawPlaySendsTheMackieTransportNoteOnTheDawGroup)
{
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    hold({play_button});
    hold({});
    ASSERT_TRUE(testing::process_events_until([&] { return daw_group_words().size() >= 2; }));
    EXPECT_THAT(daw_group_words(), ElementsAre(0x21905E7Fu, 0x21905E00u));
    // A DAW reading MIDI 1.0 sees a press and a release (a note-on of velocity 0).
    using testing::midi1_message;
    EXPECT_THAT(testing::midi_peer(*simulated, 1).received(),
                ElementsAre(midi1_message{0x90, 0x5E, 0x7F}, midi1_message{0x90, 0x5E, 0x00}));
}

}  // namespace
}  // namespace vq::odr::renderer
