#include "engines/din/din_midi_overload_monitor.hpp"

#include "base/asio/worker_thread.hpp"
#include "vqcore/testing/eventually.hpp"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using time_point = std::chrono::steady_clock::time_point;

midi::universal_packet on_group(std::uint8_t group) { return {{0x20903C64u | (std::uint32_t{group} << 24), 0, 0, 0}}; }

// The application's monitor (group 3, 1000 messages a second, a test every
// 1000 packets) on a clock that the test moves.
class DinMidiOverloadMonitor : public ::testing::Test {
protected:
    DinMidiOverloadMonitor()
    {
        events.start_thread(true);
        std::promise<std::thread::id> id;
        boost::asio::post(events.context(), [&] { id.set_value(std::this_thread::get_id()); });
        eventThread = id.get_future().get();
    }
    ~DinMidiOverloadMonitor() override
    {
        events.stop(true);
        monitor.reset();
    }

    std::unique_ptr<din_midi_overload_monitor> make_monitor()
    {
        return std::make_unique<din_midi_overload_monitor>(
            events.context(), 3,
            [this] {
                eventsOnEventThread += std::this_thread::get_id() == eventThread ? 1 : 0;
                ++eventCalls;
            },
            [this] { ++immediateCalls; }, 1000, 1000, [this] { return now; });
    }
    // Sends `count` packets of `group` one by one, spread evenly over `duration`.
    void send(std::size_t count, std::uint8_t group, std::chrono::nanoseconds duration)
    {
        for (std::size_t i = 0; i < count; ++i) {
            now += duration / count;
            monitor->count_packet(on_group(group));
        }
    }

    vq::asio::worker_thread events;
    std::thread::id eventThread;
    time_point now{};
    std::atomic<int> immediateCalls{0};
    std::atomic<int> eventCalls{0};
    std::atomic<int> eventsOnEventThread{0};
    std::unique_ptr<din_midi_overload_monitor> monitor = make_monitor();
};

TEST_F(DinMidiOverloadMonitor, AThousandPacketsWithinPointNineSecondsSignalOnceOnBothSides)
{
    send(1000, 3, 900ms);
    EXPECT_EQ(immediateCalls, 1);
    ASSERT_TRUE(vq::testing::eventually([&] { return eventCalls > 0; })) << "the signal on the Event thread";
    EXPECT_EQ(eventCalls, 1);
    EXPECT_EQ(eventsOnEventThread, 1);

    send(999, 3, 1ms);  // the count started again after the test
    EXPECT_EQ(immediateCalls, 1);
}

TEST_F(DinMidiOverloadMonitor, OnlyFastTrafficOnTheMonitoredGroupSignals)
{
    struct step {
        const char* what;
        std::vector<midi::universal_packet> span;  // sent as one span when not empty
        std::size_t singles;
        std::uint8_t group;
        std::chrono::milliseconds after;
        std::chrono::milliseconds pause_before;
        int immediate;
    };
    const std::vector<midi::universal_packet> mixed_from_3 = [] {
        std::vector<midi::universal_packet> packets(1000, on_group(0));
        packets.front() = on_group(3);
        return packets;
    }();
    const std::vector<midi::universal_packet> mixed_from_0 = [] {
        std::vector<midi::universal_packet> packets(1001, on_group(3));
        packets.front() = on_group(0);
        return packets;
    }();
    const std::vector<step> steps{
        {"spread over 1.1 s", {}, 1000, 3, 1100ms, 0ms, 0},
        {"other group", {}, 2000, 2, 10ms, 0ms, 0},
        {"a span counts its group 3 packet only", mixed_from_3, 0, 0, 10ms, 0ms, 0},
        {"a span led by another group counts its 1000 of group 3", mixed_from_0, 0, 0, 10ms, 0ms, 1},
        {"1500 in 1.4 s", std::vector<midi::universal_packet>(1500, on_group(3)), 0, 0, 1400ms, 0ms, 1},
        {"fast after a pause over 1 s", {}, 1000, 3, 1ms, 1100ms, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        monitor = make_monitor();
        immediateCalls = 0;
        now += s.pause_before;
        if (s.span.empty()) {
            send(s.singles, s.group, s.after);
        } else {
            now += s.after;
            monitor->count_packets(s.span);
        }
        EXPECT_EQ(immediateCalls, s.immediate);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
