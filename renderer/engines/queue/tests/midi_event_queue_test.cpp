/*
 * Exercises the queue with a real event-loop thread and a consumer that writes down each delivery
 * as text, so that order and span boundaries can be compared at once. Several tests post before
 * the loop runs, which puts the waiting entries into one drain and makes the grouping predictable.
 * Where deliveries are expected, the tests wait for a number of packets and messages before they
 * compare. The last test joins two queues in opposite directions to show that a blocked producer
 * can still drain its own input.
 */
#include "engines/queue/midi_event_queue.hpp"

#include "base/asio/worker_thread.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/testing/eventually.hpp"

#include <boost/asio/post.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// The captured line is compared whole, level prefix included, so this must change together with
// the text logged in back_off.
constexpr const char* backoff_line = "error: midi_event_queue:post - m_queue.push failed, backing off";

// The index sits in the low 16 bits, so numbers up to 65535 stay distinct; the largest used here
// is 12287.
midi::universal_packet numbered(std::uint32_t index) { return {{0x20900000u | (index & 0xFFFF), 0, 0, 0}}; }

// Records what it is handed: "p<n>" per packet of a span, "[" and "]" around
// each span, "s<group>:<bytes>" per system-exclusive message.
class recording_consumer final : public abstract_midi_handler {
public:
    void handle_universal_packet(const midi::universal_packet& packet) override
    {
        add({"p" + std::to_string(packet.words[0] & 0xFFFF)}, 1);
    }
    void handle_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        std::vector<std::string> entries{"["};
        for (const auto& packet : packets) {
            entries.push_back("p" + std::to_string(packet.words[0] & 0xFFFF));
        }
        entries.emplace_back("]");
        // The brackets are not counted: a span of two packets adds four entries but raises the
        // count by 2.
        add(entries, packets.size());
    }
    void handle_sysex7(std::uint8_t group, midi::sysex7&& message) override
    {
        add({"s" + std::to_string(group) + ":" + std::string(message.data.begin(), message.data.end())}, 1);
    }

    // Waits for the total since construction, not for new deliveries, and gives false after ten
    // seconds.
    bool wait_for(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return delivered_ >= count; });
    }
    std::vector<std::string> entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // The packet numbers in delivery order.
    std::vector<std::uint32_t> packet_numbers() const
    {
        std::vector<std::uint32_t> numbers;
        for (const auto& entry : entries()) {
            if (entry[0] == 'p') {
                numbers.push_back(static_cast<std::uint32_t>(std::stoul(entry.substr(1))));
            }
        }
        return numbers;
    }

private:
    void add(const std::vector<std::string>& entries, std::size_t count)
    {
        {
            // Entries and count change under one lock, so a waiter that sees the count also finds
            // the entries.
            std::lock_guard lock(mutex_);
            entries_.insert(entries_.end(), entries.begin(), entries.end());
            delivered_ += count;
        }
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> entries_;
    std::size_t delivered_ = 0;
};

midi::sysex7 text_sysex(const std::string& text) { return {0x7E0000, {text.begin(), text.end()}}; }

std::vector<std::uint32_t> up_to(std::uint32_t count)
{
    std::vector<std::uint32_t> numbers(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        numbers[i] = i;
    }
    return numbers;
}

class MidiEventQueue : public ::testing::Test {
protected:
    MidiEventQueue() { queue->set_consumer(consumer); }
    ~MidiEventQueue() override
    {
        // The loop has to stop before the queue goes, since the queue's destructor must not run
        // while its loop does; member order alone would destroy the queue first.
        consumerThread.stop(true);
        queue.reset();
    }

    std::size_t backoff_lines() const
    {
        const auto lines = log.lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), backoff_line));
    }

    vq::testing::log_capture log;
    vq::asio::worker_thread consumerThread;
    std::shared_ptr<recording_consumer> consumer = std::make_shared<recording_consumer>();
    std::unique_ptr<midi_event_queue> queue = std::make_unique<midi_event_queue>(consumerThread.context());
};

TEST_F(MidiEventQueue, PacketsAndSysexArriveInPostingOrderWithPacketsBatchedBetweenMessages)
{
    queue->post(numbered(1));
    queue->post(numbered(2));
    queue->post_sysex(1, text_sysex("s"));
    const std::array more{numbered(3), numbered(4)};
    queue->post_packets(more);
    queue->post_sysex(0, text_sysex("t"));
    // Started only now, so the first drain finds all six entries together; otherwise p1 and p2
    // could arrive in separate spans.
    consumerThread.start_thread(true);
    queue->start();

    ASSERT_TRUE(consumer->wait_for(6));
    EXPECT_THAT(consumer->entries(), ElementsAre("[", "p1", "p2", "]", "s1:s", "[", "p3", "p4", "]", "s0:t"));
}

TEST_F(MidiEventQueue, AnEmptySpanDeliversNothingAndASysexAloneNoPacketCall)
{
    consumerThread.start_thread(true);
    queue->start();
    queue->post_packets({});
    queue->post_sysex(2, text_sysex("x"));
    // Waiting here puts the packet into a later drain, which also shows that the read is armed
    // again after a wake-up.
    ASSERT_TRUE(consumer->wait_for(1));
    queue->post(numbered(7));
    ASSERT_TRUE(consumer->wait_for(2));
    EXPECT_THAT(consumer->entries(), ElementsAre("s2:x", "[", "p7", "]"));
}

TEST_F(MidiEventQueue, AConsumerWithTheDefaultBatchGetsEachPacketInOrder)
{
    // Keeps the base class's handle_universal_packets.
    class single_packet_consumer final : public abstract_midi_handler {
    public:
        explicit single_packet_consumer(recording_consumer& record) : record_(record) {}
        void handle_universal_packet(const midi::universal_packet& packet) override
        {
            record_.handle_universal_packet(packet);
        }
        void handle_sysex7(std::uint8_t group, midi::sysex7&& message) override
        {
            record_.handle_sysex7(group, std::move(message));
        }

    private:
        recording_consumer& record_;
    };
    // Replaces the fixture's consumer but records into it, so the missing brackets prove that the
    // packets came one by one.
    queue->set_consumer(std::make_shared<single_packet_consumer>(*consumer));
    const std::array packets{numbered(1), numbered(2), numbered(3)};
    queue->post_packets(packets);
    consumerThread.start_thread(true);
    queue->start();
    ASSERT_TRUE(consumer->wait_for(3));
    EXPECT_THAT(consumer->entries(), ElementsAre("p1", "p2", "p3"));
}

TEST_F(MidiEventQueue, AFullRingMakesTheProducerWaitAndLoseNothing)
{
    // 4097 posts before the consumer runs: the last one waits for room.
    auto producer = std::async(std::launch::async, [&] {
        for (std::uint32_t i = 0; i < midi_event_queue::capacity + 1; ++i) {
            queue->post(numbered(i));
        }
    });
    ASSERT_TRUE(vq::testing::eventually([&] { return backoff_lines() > 0; })) << "the producer's first pause";
    std::this_thread::sleep_for(20ms);  // twenty pauses and more
    // The last post is still inside its loop: 4096 entries fill the ring and nothing has been
    // read.
    EXPECT_EQ(producer.wait_for(0s), std::future_status::timeout);
    // Twenty pauses and more, one line: the line is rate-limited.
    EXPECT_EQ(backoff_lines(), 1U);

    // The first drain frees the whole ring, the waiting post then succeeds, and its own
    // notification brings the last entry.
    consumerThread.start_thread(true);
    queue->start();
    ASSERT_EQ(producer.wait_for(10s), std::future_status::ready);
    ASSERT_TRUE(consumer->wait_for(midi_event_queue::capacity + 1));
    EXPECT_EQ(consumer->packet_numbers(), up_to(midi_event_queue::capacity + 1));
}

TEST_F(MidiEventQueue, ASpanLargerThanTheRingGoesInPartsAndArrivesWhole)
{
    consumerThread.start_thread(true);
    queue->start();
    std::vector<midi::universal_packet> packets;
    for (std::uint32_t i = 0; i < 5000; ++i) {
        packets.push_back(numbered(i));
    }
    // The first part holds at most 4096 packets, so at least 904 are left for later parts.
    queue->post_packets(packets);

    ASSERT_TRUE(consumer->wait_for(5000));
    // Where the span is cut depends on how fast the consumer drains, so only the numbers are
    // compared, not the brackets.
    EXPECT_EQ(consumer->packet_numbers(), up_to(5000));
}

TEST_F(MidiEventQueue, EntriesStillQueuedAtTeardownAreDestroyedUndelivered)
{
    queue->post(numbered(1));
    queue->post_sysex(1, text_sysex(std::string(300, 'x')));  // its bytes must be freed (LeakSanitizer)
    // The queue is never started and is gone before the loop runs, so nothing may reach the
    // consumer.
    queue.reset();
    consumerThread.start_thread(true);
    consumerThread.stop(true);
    EXPECT_TRUE(consumer->entries().empty());
}

// Two threads, each filling the queue the other one drains, from inside one
// long job on its own loop: neither can drain its incoming queue until its
// job ends. The relief of the second thread keeps draining its incoming
// queue while it waits, so both jobs end.
TEST(MidiEventQueuePair, TwoThreadsFillingEachOthersQueuesDoNotWaitForEachOther)
{
    vq::testing::log_capture log;
    vq::asio::worker_thread events;
    vq::asio::worker_thread midi;
    auto fromMidi = std::make_shared<recording_consumer>();
    auto fromEvents = std::make_shared<recording_consumer>();
    {
        // Both queues are declared after the threads in an inner block, so they are destroyed
        // while the contexts they refer to still exist.
        midi_event_queue eventQueue(events.context());  // MIDI thread to Event thread
        midi_event_queue outputQueue(midi.context());   // Event thread to MIDI thread
        eventQueue.set_consumer(fromMidi);
        outputQueue.set_consumer(fromEvents);
        // Runs on the MIDI thread, the consumer of outputQueue, so draining there keeps to one
        // consumer thread. Room in outputQueue lets the Event thread finish its job, return to its
        // loop and drain eventQueue in turn.
        eventQueue.set_backoff_relief([&] { outputQueue.drain(); });
        events.start_thread(true);
        midi.start_thread(true);
        eventQueue.start();
        outputQueue.start();

        // At 12288 packets each way, three times the ring, neither producer can finish unless the
        // other side drains.
        constexpr std::uint32_t count = 3 * midi_event_queue::capacity;
        std::promise<void> eventsDone;
        std::promise<void> midiDone;
        boost::asio::post(events.context(), [&] {
            for (std::uint32_t i = 0; i < count; ++i) {
                outputQueue.post(numbered(i));
            }
            eventsDone.set_value();
        });
        boost::asio::post(midi.context(), [&] {
            for (std::uint32_t i = 0; i < count; ++i) {
                eventQueue.post(numbered(i));
            }
            midiDone.set_value();
        });

        EXPECT_EQ(eventsDone.get_future().wait_for(20s), std::future_status::ready);
        EXPECT_EQ(midiDone.get_future().wait_for(20s), std::future_status::ready);
        EXPECT_TRUE(fromMidi->wait_for(count));
        EXPECT_TRUE(fromEvents->wait_for(count));
        EXPECT_EQ(fromMidi->packet_numbers(), up_to(count));
        EXPECT_EQ(fromEvents->packet_numbers(), up_to(count));
        // Stops both loops before the queues and promises that their jobs use go out of scope.
        events.stop(true);
        midi.stop(true);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
