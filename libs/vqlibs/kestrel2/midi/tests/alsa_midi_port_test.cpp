/*
 * Checks the MIDI in and out ports from end to end, over an in-memory wire except in the first
 * test, which opens them by client and port name. In the fixture each port gets its own endpoint
 * on one shared wire, so that what the out port sends the in port can receive. Two tests drain the
 * in port by hand and compare what its callbacks collected; one runs it on a thread. The other two
 * watch closing through the endpoint's onClose hook.
 */
#include "kestrel2/midi/alsa_midi_port.hpp"
#include "kestrel2/midi/loopback_sequencer_port.hpp"
#include "kestrel2/midi/sysex_message.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace VQ::Kestrel2 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;

TEST(AlsaMIDIPorts, WithoutASequencerDeviceOpeningFailsClearly)
{
    // With a device present the open could succeed, and the failure checked below would not occur.
    if (std::filesystem::exists("/dev/snd/seq"))
        GTEST_SKIP() << "this machine has a sequencer device";
    try {
        AlsaMIDIOutPort port("vq-test", "out");
        FAIL() << "opened a port without a sequencer device";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        EXPECT_THAT(e.what(), ::testing::HasSubstr("cannot open the ALSA sequencer"));
    }
    EXPECT_THROW(AlsaMIDIInPort("vq-test", "in", nullptr, nullptr), std::system_error);
}

class LoopbackPorts : public ::testing::Test {
protected:
    std::unique_ptr<LoopbackSequencerPort> port(std::function<void()> onClose = {})
    {
        return std::make_unique<LoopbackSequencerPort>(m_wire, std::move(onClose));
    }

    std::shared_ptr<LoopbackSequencerPort::Wire> m_wire = std::make_shared<LoopbackSequencerPort::Wire>();
    std::vector<Bytes> m_messages, m_sysex;
    AlsaMIDIInPort::Callback messages()
    {
        // Copies the bytes, so the collected messages do not depend on how long the port keeps its
        // buffer.
        return [this](const std::uint8_t* b, std::size_t n) { m_messages.emplace_back(b, b + n); };
    }
    AlsaMIDIInPort::Callback sysex()
    {
        return [this](const std::uint8_t* b, std::size_t n) { m_sysex.emplace_back(b, b + n); };
    }
};

TEST_F(LoopbackPorts, MessagesAndSystemExclusiveTravelWhole)
{
    AlsaMIDIOutPort out(port(), "client", "out");
    AlsaMIDIInPort in(port(), "client", "in", messages(), sysex());
    const Bytes channel = {0x90, 0x3C, 0x7F, 0x80, 0x3C, 0x00};
    ASSERT_TRUE(out.send(channel.data(), channel.size()));
    // The whole message is 605 bytes, more than the coder's default buffer of 256, yet it must
    // arrive in a single callback.
    Bytes longData(600, 0x11);
    ASSERT_TRUE(out.send(SysExMessage(0x001234, longData)));
    // Both ports work on this thread, so everything sent is already on the wire when the loop
    // starts to drain it.
    while (in.receive(0)) {
    }
    EXPECT_THAT(m_messages, ElementsAre(Bytes{0x90, 0x3C, 0x7F}, Bytes{0x80, 0x3C, 0x00}));
    ASSERT_EQ(m_sysex.size(), 1u);
    // Filled with F7 so that the last byte already is the end marker; the two copies overwrite the
    // 604 bytes before it.
    Bytes expected(4 + longData.size() + 1, 0xF7);
    std::copy_n(Bytes{0xF0, 0x00, 0x12, 0x34}.begin(), 4, expected.begin());
    std::copy(longData.begin(), longData.end(), expected.begin() + 4);
    EXPECT_EQ(m_sysex[0], expected);
}

TEST_F(LoopbackPorts, OverLongSystemExclusiveIsDropped)
{
    AlsaMIDIOutPort out(port(), "client", "out");
    AlsaMIDIInPort in(port(), "client", "in", messages(), sysex());
    // The data alone have the length of the limit; F0, the id byte and F7 take the message three
    // bytes past it.
    ASSERT_TRUE(out.send(SysExMessage(0x7D0000, Bytes(AlsaMIDIInPort::kMaxSysExBytes, 0x01))));
    // A short message afterwards shows that the dropped one leaves nothing behind in the receiver.
    ASSERT_TRUE(out.send(SysExMessage(0x7D0000, {0x02})));
    while (in.receive(0)) {
    }
    EXPECT_THAT(m_sysex, ElementsAre(Bytes{0xF0, 0x7D, 0x02, 0xF7}));
}

TEST_F(LoopbackPorts, TeardownClosesFirstThenReleasesCallbacksAndCoder)
{
    std::vector<std::string> steps;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> callbackAlive = token;
    // The hook needs this raw pointer: unique_ptr::reset clears its own pointer before it deletes
    // the port, and the hook runs during that deletion.
    AlsaMIDIInPort* inPort = nullptr;
    auto in = std::make_unique<AlsaMIDIInPort>(
        port([&] {
            steps.push_back(std::string("close, running ") + (inPort->isRunning() ? "set" : "clear")
                            + (callbackAlive.expired() ? ", callbacks gone" : ", callbacks alive"));
        }),
        "client", "in", [token](const std::uint8_t*, std::size_t) {}, nullptr);
    inPort = in.get();
    // From here on only the port's callback owns the token, so callbackAlive expires exactly when
    // that callback is destroyed.
    token.reset();
    in->connect("peer:0");
    EXPECT_EQ(in->peerName(), "peer:0");
    EXPECT_TRUE(in->isRunning());
    in.reset();
    EXPECT_THAT(steps, ElementsAre("close, running clear, callbacks alive"));
    EXPECT_TRUE(callbackAlive.expired());

    int closes = 0;
    auto out = std::make_unique<AlsaMIDIOutPort>(port([&] { ++closes; }), "client", "out");
    out.reset();
    EXPECT_EQ(closes, 1);
}

TEST_F(LoopbackPorts, AClosedPortIsNotClosedAgainAndSendsNothing)
{
    int closes = 0;
    auto owned = port([&] { ++closes; });
    // Usable only inside the block below, since the out port owns the endpoint and destroys it
    // there.
    LoopbackSequencerPort* raw = owned.get();
    {
        AlsaMIDIOutPort out(std::move(owned), "client", "out");
        // Closes the endpoint directly, so the out port's destructor finds it closed already and
        // must not run the hook a second time.
        raw->close();
        const Bytes note = {0x90, 0x3C, 0x7F};
        EXPECT_FALSE(out.send(note.data(), note.size()));
        EXPECT_FALSE(out.isOpen());
        EXPECT_THROW(out.connect("peer"), std::runtime_error);
    }
    EXPECT_EQ(closes, 1);
}

TEST_F(LoopbackPorts, RunDeliversOnItsThreadUntilStopped)
{
    AlsaMIDIOutPort out(port(), "client", "out");
    std::promise<Bytes> received;
    // The promise accepts one value, so this callback may run only once; the test sends a single
    // message.
    AlsaMIDIInPort in(
        port(), "client", "in",
        [&](const std::uint8_t* b, std::size_t n) { received.set_value(Bytes(b, b + n)); }, nullptr);
    std::thread reader([&] { in.run(); });
    const Bytes controlChange = {0xB0, 0x07, 0x40};
    // The wire queues the event, so it does not matter whether the reader has entered run yet.
    ASSERT_TRUE(out.send(controlChange.data(), controlChange.size()));
    auto message = received.get_future();
    ASSERT_EQ(message.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(message.get(), controlChange);
    // Must come before join, which waits for run to return.
    in.stop();
    reader.join();
    EXPECT_FALSE(in.isRunning());
    in.run();  // stopped before: returns at once
}

}  // namespace
}  // namespace VQ::Kestrel2
