/*
 * Runs the control channel against a simulated bus, with the event loop on a thread of its own.
 * open_channel queues the first read, starts the loop and learns its thread's id; tests then send
 * through the bus or write to the channel. The handler fills received under the mutex, and a test
 * compares it only after stopping the loop. Log lines are counted, not just searched for, where a
 * repeated message would be wrong.
 */
#include "board/control/intercore_control_channel.hpp"

#include "base/asio/worker_thread.hpp"
#include "board/rpmsg/testing/simulated_bus_test.hpp"
#include "vqcore/testing/eventually.hpp"

#include <boost/asio/post.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <future>
#include <thread>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using vq::stm32mp1::testing::sizes_of;
using bytes = std::vector<std::byte>;

bytes control_frame(std::uint32_t command, std::size_t payload_size)
{
    bytes frame(control_frame_header_size + payload_size);
    const auto length = static_cast<std::uint32_t>(frame.size());
    std::memcpy(frame.data(), &length, 4);
    std::memcpy(frame.data() + 4, &command, 4);
    for (std::size_t i = 8; i < frame.size(); ++i) {
        // Each payload byte carries its own index modulo 256, so lost or swapped pieces show up:
        // byte 496, the first of a second message, is 0xF0.
        frame[i] = static_cast<std::byte>(i);
    }
    return frame;
}

class IntercoreControlChannel : public vq::stm32mp1::testing::simulated_bus_test {
protected:
    void TearDown() override
    {
        // The loop stops before the channel goes, because its callbacks use the channel and this
        // fixture.
        io.stop(true);
        channel.reset();
        simulated_bus_test::TearDown();
    }

    // The channel as the intercore I/O opens it: the handler stands in for
    // the mediator, which runs the self tester's hook for command 2.
    void open_channel()
    {
        channel = std::make_unique<intercore_control_channel>(io.context(), [this](const std::byte* data,
                                                                                   std::size_t size) {
            std::lock_guard lock(mutex);
            const std::span frame(data, size);
            if (control_frame_command(frame) == 2) {
                self_test_replies_on_io_thread.push_back(std::this_thread::get_id() == io_thread);
            }
            received.emplace_back(frame.begin(), frame.end());
            changed.notify_all();
        });
        channel->open();
        io.start_thread(true);
        // The id is fetched by a task on the loop, and get waits for it. Tests send frames only
        // after this, since the handler compares its thread with io_thread.
        std::promise<std::thread::id> id;
        boost::asio::post(io.context(), [&] { id.set_value(std::this_thread::get_id()); });
        io_thread = id.get_future().get();
    }
    bool wait_for_frames(std::size_t count)
    {
        // Waits for at least `count` frames and gives false after five seconds; surplus frames
        // show up when received is compared.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return received.size() >= count; });
    }
    std::size_t lines_containing(const std::string& text)
    {
        const auto lines = log.lines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    asio::worker_thread io;
    std::unique_ptr<intercore_control_channel> channel;
    std::thread::id io_thread;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bytes> received;
    std::vector<bool> self_test_replies_on_io_thread;
};

TEST_F(IntercoreControlChannel, FramesFromTheCoprocessorReachTheHandlerOnTheIntercoreIoThread)
{
    open_channel();
    const bytes reply = control_frame(2, 12);
    const bytes range = control_frame(3, 520);  // longer than one message
    ASSERT_TRUE(bus->send("rpmsg-vq-ctrl", reply));
    ASSERT_TRUE(bus->send("rpmsg-vq-ctrl", std::span(range).first(496)));
    // The 528-byte frame is sent as 496 + 32 bytes and must come out as one.
    ASSERT_TRUE(bus->send("rpmsg-vq-ctrl", std::span(range).subspan(496)));
    ASSERT_TRUE(bus->send("rpmsg-vq-ctrl", control_frame(4, 0)));

    ASSERT_TRUE(wait_for_frames(3));
    io.stop(true);
    EXPECT_THAT(received, ElementsAre(reply, range, control_frame(4, 0)));
    EXPECT_THAT(self_test_replies_on_io_thread, ElementsAre(true));
}

TEST_F(IntercoreControlChannel, ALongFrameFromTheRendererLeavesAs496Plus24)
{
    open_channel();
    // 8 + 512 = 520 bytes, more than one message holds.
    const bytes persistent_data = control_frame(0, 512);
    const bytes input_reports = control_frame(5, 0);
    channel->write(persistent_data);
    channel->write(input_reports);

    ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-ctrl", 4, 5s));
    const auto sent = peer.messages("rpmsg-vq-ctrl");
    // The 2-byte message in front is too short to be a frame, so the written frames start at
    // sent[1].
    EXPECT_THAT(sizes_of(sent), ElementsAre(2U, 496U, 24U, 8U));
    bytes joined = sent[1];
    joined.insert(joined.end(), sent[2].begin(), sent[2].end());
    EXPECT_EQ(joined, persistent_data);
    EXPECT_EQ(sent[3], input_reports);
}

TEST_F(IntercoreControlChannel, AChannelThatCannotBeCreatedLogsOnceAndDoesNotSpin)
{
    bus.reset();
    // The empty list leaves the bus without channels, so the endpoint cannot be created and its
    // reads and writes fail with errno 9, EBADF.
    bus = std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(peer, std::vector<vq::stm32mp1::sim::rpmsg_channel>{});
    open_channel();
    ASSERT_TRUE(vq::testing::eventually([&] { return log.contains("IntercoreMIDISource: read error"); }))
        << "the first read's error in the log";
    std::this_thread::sleep_for(300ms);  // a reader that retried would log again meanwhile

    channel->write(control_frame(5, 0));
    channel->write(control_frame(5, 0));
    io.stop(true);
    // One read error is logged in all, while each of the two writes logs its own.
    EXPECT_EQ(lines_containing("error: IntercoreMIDISource: read error Bad file descriptor (9)"), 1U);
    EXPECT_EQ(lines_containing("critical: STMIntercoreCommandBus::write failed Bad file descriptor (9)"), 2U);
}

TEST_F(IntercoreControlChannel, ShutdownIsQuiet)
{
    open_channel();
    io.stop(true);
    channel.reset();
    // A stopped context runs nothing until it is restarted. poll then runs what is still queued,
    // such as the cancelled read, whose callback must return without touching the destroyed
    // channel.
    io.context().restart();
    io.context().poll();
    EXPECT_EQ(lines_containing("IntercoreMIDISource"), 0U);
    EXPECT_TRUE(peer.wait_for_destroyed("rpmsg-vq-ctrl", 5s));
}

}  // namespace
}  // namespace vq::odr::renderer
