/*
 * Checks how the mediator routes traffic between the coprocessor side, the MIDI queues and the
 * application, and on which thread it lands. Recording doubles stand in for the application and
 * the queue consumers and turn MIDI into short strings, so whole lists compare with plain
 * equality. One fixture feeds the mediator directly; the other puts the STM intercore link and a
 * simulated coprocessor behind it. Because deliveries cross threads, tests wait for a count before
 * they compare, and threads stop before the objects they use are taken apart.
 */
#include "app/io/io_mediator.hpp"

#include "app/core/event_thread.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/firmware/pmx_mk3_firmware_controller.hpp"
#include "board/intercore/stm_intercore_io.hpp"
#include "board/rpmsg/sim/coprocessor_simulator.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "engines/queue/midi_event_queue.hpp"

#include <boost/asio/post.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using bytes = std::vector<std::byte>;

// The first four bytes hold the total size and the next four the command, in host byte order; the
// rest stays zero. The size includes this header, so it must be at least 8, or the copies would
// run past the vector.
bytes frame(std::uint32_t command, std::size_t size = 8)
{
    bytes result(size);
    const auto length = static_cast<std::uint32_t>(size);
    std::memcpy(result.data(), &length, 4);
    std::memcpy(result.data() + 4, &command, 4);
    return result;
}

// Thread-safe list of what arrived, with a wait.
template <class T>
class recorded {
public:
    void add(T value)
    {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(value));
        }
        changed_.notify_all();
    }
    // True as soon as at least count items are there, false after ten seconds. More may have
    // arrived, so callers compare the complete list afterwards.
    bool wait_for(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return items_.size() >= count; });
    }
    std::vector<T> items() const
    {
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> items_;
};

// The application as the mediator sees it: what reached the MIDI engine, the
// control frames and device events with whether they came on the Event thread.
class recording_client final : public io_mediator_client {
public:
    void handleMIDIPacket(const midi::universal_packet& packet) override { engine.add(describe(packet)); }
    void handleMIDISysex7(std::uint8_t group, const midi::sysex7& message) override
    {
        engine.add(describe(group, message));
    }
    void dispatchIntercoreCommand(std::span<const std::byte> frame) override
    {
        // The bytes are copied because they are compared after this call has returned. The flag is
        // read during the call, so it describes the thread that delivered the frame.
        frames.add({bytes(frame.begin(), frame.end()), this_thread_is_event});
    }
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) override { events.add(event.id); }
    void dispatchOnMainThread(vq::nonnull_function<void()> job) override { job(); }

    // Renders the first word alone: 0x20903C64 becomes "20903c64". Differences in the other three
    // words do not show in a comparison.
    static std::string describe(const midi::universal_packet& packet) { return fmt::format("{:08x}", packet.words[0]); }
    static std::string describe(std::uint8_t group, const midi::sysex7& message)
    {
        return fmt::format("sysex {} {}", group, fmt::join(message.data, ","));
    }

    recorded<std::string> engine;
    recorded<std::pair<bytes, bool>> frames;
    recorded<std::uint32_t> events;
};

// Records what a MIDI queue delivers, in the same words as the client.
class recording_consumer final : public abstract_midi_handler {
public:
    void handle_universal_packet(const midi::universal_packet& packet) override
    {
        entries.add(recording_client::describe(packet));
    }
    void handle_sysex7(std::uint8_t group, midi::sysex7&& message) override
    {
        entries.add(recording_client::describe(group, message));
    }

    recorded<std::string> entries;
};

// Declaration order matters here: the mediator and the queues take the threads' contexts in their
// initializers, so both threads must be constructed before them.
class Mediator : public ::testing::Test {
protected:
    Mediator()
    {
        // The Event thread runs from the start. The MIDI thread stays off until a test starts it,
        // which leaves messages for outputQueue waiting.
        events.start_thread(true);
        eventQueue.set_consumer(fromMidi);
        outputQueue.set_consumer(toCoprocessor);
        mediator->setMIDIQueues(&eventQueue, &outputQueue);
    }
    ~Mediator() override
    {
        // Both threads stop before the mediator lets go of the queues and before the members are
        // destroyed, so no handler is still running on them.
        events.stop(true);
        midi.stop(true);
        mediator->setMIDIQueues(nullptr, nullptr);
    }

    vq::testing::log_capture log;
    event_thread events;
    vq::asio::worker_thread midi;
    std::shared_ptr<recording_client> client = std::make_shared<recording_client>();
    std::shared_ptr<IOMediator> mediator = std::make_shared<IOMediator>(events.context(), client);
    std::shared_ptr<recording_consumer> fromMidi = std::make_shared<recording_consumer>();
    std::shared_ptr<recording_consumer> toCoprocessor = std::make_shared<recording_consumer>();
    midi_event_queue eventQueue{events.context()};
    midi_event_queue outputQueue{midi.context()};
};

TEST_F(Mediator, IncomingMidiReachesTheEngineAndOnlyChannelMessagesForTheClientsGoToTheEventThread)
{
    struct input {
        const char* what;
        midi::universal_packet packet;
        bool queued;
    };
    const std::vector<input> inputs{
        {"note on", {{0x20903C64, 0, 0, 0}}, true},
        {"note off", {{0x20803C00, 0, 0, 0}}, true},
        {"control change", {{0x20B10740, 0, 0, 0}}, true},
        {"program change", {{0x20C10500, 0, 0, 0}}, true},
        {"pitch bend", {{0x20E10040, 0, 0, 0}}, true},
        {"MIDI 2.0 note on", {{0x41903C00, 0xFFFF0000, 0, 0}}, true},
        {"MIDI 2.0 control change", {{0x40B10700, 0x80000000, 0, 0}}, true},
        {"poly pressure", {{0x20A03C20, 0, 0, 0}}, false},
        {"channel pressure", {{0x20D02000, 0, 0, 0}}, false},
        {"MIDI 2.0 channel pressure", {{0x40D00000, 0x80000000, 0, 0}}, false},
        {"timing clock", {{0x10F80000, 0, 0, 0}}, false},
        {"utility (JR timestamp)", {{0x00200000, 0, 0, 0}}, false},
        {"data (sysex8)", {{0x50000000, 0, 0, 0}}, false},
    };
    std::vector<std::string> reachedEngine;
    std::vector<std::string> reachedQueue;
    for (const auto& in : inputs) {
        mediator->handleIntercoreUniversalPacket(in.packet);
        reachedEngine.push_back(recording_client::describe(in.packet));
        if (in.queued) {
            reachedQueue.push_back(recording_client::describe(in.packet));
        }
    }
    mediator->handleIntercoreSysex7(0, midi::sysex7{0x7E0000, {6, 1}});
    // Queued and sent last on purpose: a packet let through by mistake would sit ahead of it and
    // push it out of the eight expected entries, seven packets and this message.
    mediator->handleIntercoreSysex7(1, midi::sysex7{0x00217F, {1, 2, 3}});
    reachedEngine.insert(reachedEngine.end(), {"sysex 0 6,1", "sysex 1 1,2,3"});
    reachedQueue.push_back("sysex 1 1,2,3");
    eventQueue.start();

    // Compared without a wait, so the engine has to be called before each handle call returns.
    EXPECT_EQ(client->engine.items(), reachedEngine);
    ASSERT_TRUE(fromMidi->entries.wait_for(reachedQueue.size()));
    EXPECT_EQ(fromMidi->entries.items(), reachedQueue);
}

TEST_F(Mediator, MidiSentThroughTheMediatorIsQueuedForTheMidiThreadInOrder)
{
    mediator->send_universal_packet({{0x20903C64, 0, 0, 0}});
    const std::array span{midi::universal_packet{{0x20903E64, 0, 0, 0}}, midi::universal_packet{{0x20904064, 0, 0, 0}}};
    mediator->send_universal_packets(span);
    const midi::sysex7 message{0x7E0000, {7}};
    mediator->send_sysex7(1, message);
    mediator->send_sysex7(0, midi::sysex7{0x7E0000, {8}});
    // The MIDI thread is not running yet, so an entry here would mean that the mediator had
    // delivered on the caller's thread instead of queueing.
    EXPECT_THAT(toCoprocessor->entries.items(), IsEmpty());

    midi.start_thread(true);
    outputQueue.start();
    ASSERT_TRUE(toCoprocessor->entries.wait_for(5));
    EXPECT_THAT(toCoprocessor->entries.items(),
                ElementsAre("20903c64", "20903e64", "20904064", "sysex 1 7", "sysex 0 8"));
}

TEST_F(Mediator, ControlFramesGoToTheEventThreadExceptSelfTestRepliesAndOversizedFrames)
{
    mediator->handleSelfTestReply(frame(2, 20).data(), 20);   // the self tester's, none connected
    mediator->handleSelfTestReply(frame(3, 497).data(), 497);  // no room: dropped
    // The accepted frames come last, so one wrongly forwarded before them would be ahead in the
    // list. Each buffer is a temporary that dies with its statement; a frame handled later on the
    // Event thread needs its own copy.
    mediator->handleSelfTestReply(frame(0, 9).data(), 9);
    mediator->handleSelfTestReply(frame(3, 496).data(), 496);

    ASSERT_TRUE(client->frames.wait_for(2));
    const auto frames = client->frames.items();
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[0], std::pair(frame(0, 9), true));
    EXPECT_EQ(frames[1], std::pair(frame(3, 496), true));
    EXPECT_THAT(log.lines(), ElementsAre("warning: IOMediator::handleSelfTestReply: control frame of 497 bytes dropped"));
}

TEST_F(Mediator, DeviceEventsRunAtOnceOnTheEventThreadAndAreQueuedFromElsewhere)
{
    VQ::Kestrel2::DeviceEvent event{};
    std::promise<std::size_t> seenInside;
    // Calls the mediator on the Event thread itself. The count read right afterwards is 1 only if
    // the event was handled inside the call; a posted one would still leave it at 0.
    boost::asio::post(events.context(), [&] {
        event.id = 1;
        mediator->handleDeviceEvent(event);
        seenInside.set_value(client->events.items().size());
    });
    EXPECT_EQ(seenInside.get_future().get(), 1U);

    std::promise<void> release;
    // Parks the Event thread, so nothing posted after this runs before the release. The second
    // event must leave the count at 1 until then; handling it inline would make it 2 at once.
    boost::asio::post(events.context(), [future = release.get_future().share()] { future.wait(); });
    event.id = 2;
    mediator->handleDeviceEvent(event);
    EXPECT_EQ(client->events.items().size(), 1U);
    release.set_value();
    ASSERT_TRUE(client->events.wait_for(2));
    EXPECT_THAT(client->events.items(), ElementsAre(1U, 2U));
}

TEST_F(Mediator, UnhandledHidReportsAreLoggedWithAHexDump)
{
    std::vector<std::uint8_t> payload(40);
    // Each byte equals its offset. Of the 40 bytes, 32 fill the first dump line and the other 8
    // follow at 0020, which is 32 in hex.
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<std::uint8_t>(i);
    }
    mediator->unhandledHIDReport(0x5A, payload);
    EXPECT_THAT(log.lines(), ElementsAre("warning: unhandled HID report 0x5a: ",
                                         "0000: 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 16 "
                                         "17 18 19 1a 1b 1c 1d 1e 1f",
                                         "0020: 20 21 22 23 24 25 26 27"));
}

// The mediator in front of the coprocessor link and the simulator.
class MediatorLink : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        bus = std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(simulator);
        simulator.connect(*bus);
        events.start_thread(true);
        mediator->setIntercoreIO(io.get());
        // Opened last, when the bus, the Event thread and the mediator's link are in place.
        io->openChannels();
    }
    void TearDown() override
    {
        events.stop(true);
        // The mediator holds a raw pointer, so it is cleared before io is destroyed. The bus goes
        // after the link and before the simulator it was built on.
        mediator->setIntercoreIO(nullptr);
        io.reset();
        bus.reset();
    }

    vq::testing::log_capture log;
    vq::stm32mp1::sim::coprocessor_simulator simulator;
    std::unique_ptr<vq::stm32mp1::sim::simulated_rpmsg_bus> bus;
    event_thread events;
    std::shared_ptr<IOMediator> mediator =
        std::make_shared<IOMediator>(events.context(), std::make_shared<recording_client>());
    std::unique_ptr<STMIntercoreIO> io = std::make_unique<STMIntercoreIO>(
        mediator, std::make_shared<PMXMk3FirmwareController>(mediator, nullptr), events.context());
};

// The HID channel carries at most 496 bytes in one rpmsg message, so the
// simulator sees a 1024-byte report as three messages: compare the streams.
TEST_F(MediatorLink, HidReportsOfEverySizeArriveWholeAndOversizedOnesAreRefused)
{
    std::vector<std::uint8_t> sent;
    for (std::size_t size : {0, 8, 9, 64, 65, 1024}) {
        std::vector<std::uint8_t> report(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The cast keeps the low byte: index 13 gives 251, index 14 gives 258, stored as 2.
            // Offsets 0 and 496 hold 0xa0 and 0x30, so swapped pieces of the long report would
            // show.
            report[i] = static_cast<std::uint8_t>(0xA0 + i * 7);
        }
        mediator->sendHIDReport(report);
        sent.insert(sent.end(), report.begin(), report.end());
    }
    // One byte above the largest report is refused. The single byte sent next shows that nothing
    // of the refused report entered the stream and that the link still works.
    EXPECT_THROW(mediator->sendHIDReport(std::vector<std::uint8_t>(1025, 0xEE)), std::bad_alloc);
    mediator->sendHIDReport(std::vector<std::uint8_t>{0x42});
    sent.push_back(0x42);

    const auto received = [&] {
        std::vector<std::uint8_t> stream;
        for (const auto& message : simulator.hid_output_reports()) {
            stream.insert(stream.end(), message.begin(), message.end());
        }
        return stream;
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waits on bytes, not messages. An empty report adds none, but the last report has one, so
    // reaching all 1171 bytes means that the end of the sequence has arrived. After a timeout the
    // comparison below fails.
    while (received().size() < sent.size() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(received(), sent);
    // The empty report counts as a message too: sizes 0, 8, 9, 64 and 65 give five, 1024 gives
    // three because two hold only 992 bytes, and the final byte gives one.
    EXPECT_EQ(simulator.hid_output_reports().size(), 9U);  // 1024 bytes in three messages
}

}  // namespace
}  // namespace vq::odr::renderer
