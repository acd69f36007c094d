/*
 * Checks which commands the event sender lets through and what they look like on the wire. A
 * recording sender stands at the far end: its text lines show which events went out and in which
 * order, and its stored events are packed and compared byte for byte with expected MessagePack
 * maps. The connection flag decides the outcome of the commands other than connect and disconnect,
 * and it is set from outside with set_connected.
 */
#include "device/accessibility/accessibility_event_sender.hpp"

#include "base/testing/log_capture.hpp"
#include "device/accessibility/testing/recording_sender.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace vq::odr::renderer {
namespace {

using namespace models::testing;
using ::testing::ElementsAre;
using state = accessibility_control_state;

bytes packed(const protocol::accessibility_event& event)
{
    // Runs a recorded event through the protocol's own packer, so the comparison covers field
    // names and number encodings as well as values.
    return written([&](auto& packer) { protocol::pack_accessibility_event(packer, nullptr, event); });
}

TEST(AccessibilityEventSender, WhileNotConnectedOnlyConnectAndDisconnectGoOut)
{
    vq::testing::log_capture log;
    // Declared before the sender, whose callback points into it.
    testing::recording_sender recorded;
    accessibility_event_sender sender(recorded.function());

    sender.create_zone(0, "Control Zone", "");
    sender.set_control_data(0, 1, 0, 0, 0, "Undo");
    sender.set_control_state(0, 1, 0, state::on);
    sender.switch_layer(1);
    sender.trigger_speech(0, 1);
    sender.connect();
    // Sending connect does not make the sender connected; that takes a set_connected(true) once
    // the host has answered.
    EXPECT_FALSE(sender.connected());
    sender.disconnect();

    EXPECT_THAT(recorded.take(), ElementsAre("connect", "disconnect"));
    for (const char* operation : {"create_zone", "set_control_data", "set_control_state", "switch_layer",
                                  "trigger_speech"}) {
        EXPECT_TRUE(log.contains(fmt::format("info: accessibility_event_sender::{}: Skipping as not connected",
                                             operation)))
            << operation;
    }
    EXPECT_TRUE(log.contains("info: accessibility_event_sender::connect"));
    EXPECT_TRUE(log.contains("info: accessibility_event_sender::disconnect"));

    // A disconnect clears the host's connection flag first.
    sender.set_connected(true);
    sender.disconnect();
    EXPECT_FALSE(sender.connected());
    // The flag is down again after the disconnect, so this request is dropped and the recorder
    // sees the disconnect alone.
    sender.trigger_speech(0, 1);
    EXPECT_THAT(recorded.take(), ElementsAre("disconnect"));
}

TEST(AccessibilityEventSender, SendsEachCommandWithItsFieldsAndEightBitValuesUnsigned)
{
    testing::recording_sender recorded;
    accessibility_event_sender sender(recorded.function());
    sender.set_connected(true);

    // 200 does not fit a signed 8-bit value, where it would read as -56, so zone and layer must be
    // packed as unsigned. The control id 70000 is above 65535 and needs more than 16 bits.
    sender.create_zone(200, "Zone", "About");
    sender.set_control_data(4, 70000, 1, 0, 0, "Softbutton 3");
    sender.set_control_data(200, 17, 200, 0, 0, "Again");
    sender.set_control_state(6, 33, 0, state::focused);
    sender.switch_layer(200);
    sender.trigger_speech(1, 6);

    ASSERT_EQ(recorded.events.size(), 6U);
    // Builds the expected bytes: the command name beside a data map, whose single key names the
    // kind of payload and holds its fields.
    const auto event = [](const char* command, const char* data, const msgpack_literal& fields) {
        return map({{"command", command}, {"data", map({{data, fields}})}}).encoded();
    };
    EXPECT_EQ(packed(recorded.events[0]),
              event("create_zone", "zone_data", map({{"zone_id", 200U}, {"name", "Zone"}, {"description", "About"}})));
    EXPECT_EQ(packed(recorded.events[1]),
              event("set_control_data", "control_data",
                    map({{"zone_id", 4U}, {"control_id", 70000U}, {"layer", 1U}, {"row", 0U}, {"level", 0U},
                         {"text", "Softbutton 3"}})));
    // The second record reuses the first one's storage and carries its own fields.
    EXPECT_EQ(packed(recorded.events[2]),
              event("set_control_data", "control_data",
                    map({{"zone_id", 200U}, {"control_id", 17U}, {"layer", 200U}, {"row", 0U}, {"level", 0U},
                         {"text", "Again"}})));
    EXPECT_EQ(packed(recorded.events[3]),
              event("set_control_state", "control_state_data",
                    map({{"zone_id", 6U}, {"control_id", 33U}, {"layer", 0U}, {"control_state", "FOCUSED"}})));
    EXPECT_EQ(packed(recorded.events[4]), event("switch_layer", "layer_data", map({{"layer", 200U}})));
    EXPECT_EQ(packed(recorded.events[5]),
              event("trigger_speech", "control", map({{"zone_id", 1U}, {"control_id", 6U}})));
}

TEST(AccessibilityEventSender, RefusesAnEmptySendFunction)
{
    // An empty function is refused at construction, so a sender that exists can call its function
    // without a check.
    EXPECT_THROW(accessibility_event_sender(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace vq::odr::renderer
