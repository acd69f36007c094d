#include "board/transport/endpoint_connection.hpp"

#include "base/asio/worker_thread.hpp"
#include "board/rpmsg/testing/simulated_bus_test.hpp"
#include "vqcore/testing/eventually.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace vq::odr::transport {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using vq::stm32mp1::testing::pattern;
using vq::stm32mp1::testing::sizes_of;

using bytes = std::vector<std::byte>;

bytes frame_of(const bytes& payload)
{
    bytes frame(4 + payload.size());
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::memcpy(frame.data(), &length, sizeof length);
    std::copy(payload.begin(), payload.end(), frame.begin() + 4);
    return frame;
}

// Records the messages that reach the host protocol; may answer each one.
class recording_listener final : public abstract_message_listener {
public:
    void on_message(const std::byte* data, std::size_t size) override
    {
        {
            std::lock_guard lock(mutex_);
            messages_.emplace_back(data, data + size);
        }
        if (respond) {
            respond(bytes(data, data + size));
        }
        changed_.notify_all();
    }
    bool wait_for(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return messages_.size() >= count; });
    }
    std::vector<bytes> messages()
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    std::function<void(const bytes&)> respond;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bytes> messages_;
};

class TransportEndpoints : public vq::stm32mp1::testing::simulated_bus_test {
protected:
    void TearDown() override
    {
        io.stop(true);
        connection.reset();
        simulated_bus_test::TearDown();
    }

    // The agent link's set-up, then the IntercoreIO loop runs.
    void start_link()
    {
        connection = std::make_unique<endpoint_connection>(io.context());
        connection->create_endpoints();
        sender = connection->make_message_sender();
        connection->set_message_listener(listener);
        connection->start();
        io.start_thread(true);
        ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-odr", 1, 5s));  // the kickoff
    }

    asio::worker_thread io;
    std::shared_ptr<recording_listener> listener = std::make_shared<recording_listener>();
    std::unique_ptr<endpoint_connection> connection;
    std::unique_ptr<abstract_message_sender> sender;
};

TEST_F(TransportEndpoints, FramesAreCutFromTheRpmsgMessages)
{
    start_link();
    const bytes big = pattern(1000, 1);
    const bytes whole = frame_of(big);
    ASSERT_TRUE(bus->send("rpmsg-vq-odr", std::span(whole).subspan(0, 496)));
    ASSERT_TRUE(bus->send("rpmsg-vq-odr", std::span(whole).subspan(496, 496)));
    ASSERT_TRUE(bus->send("rpmsg-vq-odr", std::span(whole).subspan(992)));

    bytes two_frames = frame_of(pattern(10, 2));
    const bytes second = frame_of(pattern(20, 3));
    two_frames.insert(two_frames.end(), second.begin(), second.end());
    ASSERT_TRUE(bus->send("rpmsg-vq-odr", two_frames));

    ASSERT_TRUE(listener->wait_for(3));
    io.stop(true);
    EXPECT_THAT(listener->messages(), ElementsAre(big, pattern(10, 2), pattern(20, 3)));
}

TEST_F(TransportEndpoints, ARequestThroughTheSharedBuffersIsAnsweredOnTheRpmsgChannel)
{
    const bytes answer = frame_of(pattern(600, 4));
    listener->respond = [&](const bytes&) { sender->send_message(answer.data(), answer.size()); };
    start_link();

    const bytes request = pattern(40000, 5);
    const bytes whole = frame_of(request);
    // A frame larger than one buffer spans two of them.
    ASSERT_TRUE(bus->fill_shared_buffer(std::span(whole).subspan(0, 32768), 1s));
    ASSERT_TRUE(bus->fill_shared_buffer(std::span(whole).subspan(32768), 1s));

    ASSERT_TRUE(listener->wait_for(1));
    ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-odr", 3, 5s));
    io.stop(true);
    EXPECT_THAT(listener->messages(), ElementsAre(request));
    const auto sent = peer.messages("rpmsg-vq-odr");
    EXPECT_THAT(sizes_of(sent), ElementsAre(2U, 496U, 108U));
    bytes joined = sent[1];
    joined.insert(joined.end(), sent[2].begin(), sent[2].end());
    EXPECT_EQ(joined, answer);
}

TEST_F(TransportEndpoints, AFrameIsReportedAsSentOnlyWhenTheChannelTookAllOfIt)
{
    start_link();
    const bytes small = frame_of(pattern(8));
    EXPECT_TRUE(sender->send_message(small.data(), small.size()));

    vq::stm32mp1::testing::sleep_recorder sleeps(board().calls());  // the back-off passes at once
    bus->set_draining("rpmsg-vq-odr", false);
    const bytes large = frame_of(pattern(1024 * 1024));
    EXPECT_FALSE(sender->send_message(large.data(), large.size()));
    EXPECT_TRUE(log.contains("critical: rpmsg_write: write failed due to excessive timeouts"));
}

TEST_F(TransportEndpoints, SendingWithoutAnEndpointIsDroppedWithAWarning)
{
    const std::string warning =
        "warning: chunk_processor_delegate::send_message: not transport endpoint available. cannot send message";
    const bytes frame = frame_of(pattern(8));
    {
        endpoint_connection unused(io.context());
        EXPECT_FALSE(unused.make_message_sender()->send_message(frame.data(), frame.size()));
    }
    EXPECT_TRUE(log.contains(warning));

    log.clear();
    start_link();
    io.stop(true);
    connection.reset();
    EXPECT_FALSE(sender->send_message(frame.data(), frame.size()));
    EXPECT_TRUE(log.contains(warning));
    EXPECT_TRUE(peer.wait_for_destroyed("rpmsg-vq-odr", 5s));
    EXPECT_EQ(peer.messages("rpmsg-vq-odr").size(), 1U);  // the kickoff only
}

TEST_F(TransportEndpoints, AChannelThatCannotBeCreatedIsReportedOnceAndNotPolled)
{
    bus.reset();
    bus = std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(peer, std::vector<vq::stm32mp1::sim::rpmsg_channel>{});
    connection = std::make_unique<endpoint_connection>(io.context());
    connection->create_endpoints();
    connection->set_message_listener(listener);
    connection->start();
    io.start_thread(true);
    ASSERT_TRUE(vq::testing::eventually(
        [&] { return log.contains("stm32mp1_bulk_rpmsg_endpoint:async_read failure: Bad file descriptor"); }))
        << "the first read's failure in the log";
    std::this_thread::sleep_for(300ms);  // a connection that polled would log again meanwhile
    io.stop(true);

    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("stm32mp1_bulk_rpmsg_endpoint:async_read failure: Bad file descriptor") !=
                                       std::string::npos;
                            }),
              1);
}

// Counts the frames written through it.
class counting_endpoint final : public abstract_transport_endpoint {
public:
    explicit counting_endpoint(std::atomic<int>& sent) : sent_(sent) {}
    bool send_chunk(const std::byte*, std::size_t) override
    {
        ++sent_;
        return true;
    }

private:
    std::atomic<int>& sent_;
};

TEST(MessageSenderDelegate, SendsSafelyWhileTheOwnerReplacesTheEndpoint)
{
    vq::testing::log_capture log;
    boost::asio::io_context loop;
    auto processor = std::make_shared<message_stream_converter>(loop);
    message_sender_delegate sender(processor);
    std::atomic<int> delivered{0};
    std::atomic<int> attempts{0};
    std::atomic<bool> done{false};

    std::vector<std::thread> senders;
    for (int t = 0; t < 2; ++t) {
        senders.emplace_back([&] {
            const bytes frame = frame_of(pattern(8));
            while (!done.load()) {
                sender.send_message(frame.data(), frame.size());
                ++attempts;
            }
        });
    }
    for (int i = 0; i < 3000; ++i) {
        connect(*processor, std::make_shared<counting_endpoint>(delivered));
        disconnect(*processor);
    }
    done = true;
    for (auto& thread : senders) {
        thread.join();
    }

    // Every frame either reached the endpoint of its moment or was reported.
    const auto lines = log.lines();
    const auto dropped = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("not transport endpoint available") != std::string::npos;
    });
    EXPECT_EQ(delivered.load() + dropped, attempts.load());
}

}  // namespace
}  // namespace vq::odr::transport
