/*
 * Runs indirect_pipe against a simulated bus that fills buffers and records which ones come back.
 * In most tests the event loop has a thread of its own, where read_next keeps one read outstanding
 * at a time and adds each outcome to deliveries until the wanted number is reached. The test
 * thread meanwhile fills buffers, waits for done_future and calls stop(). Joining the loop thread
 * there is what lets the tests read deliveries without the lock, so stop() has to come before the
 * checks.
 */
#include "board/sdb/indirect_pipe.hpp"

#include "board/rpmsg/testing/simulated_bus_test.hpp"

#include <boost/asio/error.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/system/system_error.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <future>
#include <optional>
#include <thread>

namespace vq::stm32mp1 {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Buffer contents that carry their fill number in the first four bytes.
std::vector<std::byte> numbered(std::uint32_t number, std::size_t size = 64)
{
    auto bytes = testing::pattern(size, number);
    // The size must be at least four bytes for the number to fit.
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

// What one handler call saw; number stays 0 on an error or when fewer than four bytes came.
struct delivery {
    boost::system::error_code error;
    std::size_t size = 0;
    std::uint32_t number = 0;
    // How many buffers the bus had back while the handler ran, which shows whether the current one
    // was returned too early.
    std::size_t consumed_during_handler = 0;
};

class IndirectPipe : public testing::simulated_bus_test {
protected:
    void TearDown() override
    {
        // Ends the loop and the pipe before the base class tears down the bus. After a test's own
        // stop() a second call finds nothing left to do.
        stop();
        simulated_bus_test::TearDown();
    }

    // Reads one buffer after the other on the loop thread until `count` arrived.
    void start_reading(std::size_t count, std::size_t buffers = shared_buffer_count)
    {
        pipe.emplace(context, buffers);
        // Set, like the first read, before the thread exists, so the loop sees both without a
        // lock.
        wanted = count;
        read_next();
        runner = std::thread([this] { context.run(); });
    }
    void read_next()
    {
        pipe->read_data([this](const boost::system::error_code& error, std::span<const std::byte> data) {
            delivery got{error, data.size(), 0, bus->consumed_buffers().size()};
            if (data.size() >= 4) {
                std::memcpy(&got.number, data.data(), sizeof got.number);
            }
            std::lock_guard lock(mutex);
            deliveries.push_back(got);
            // Reached once only, as no further read starts after it; a second set_value would
            // throw. An aborted read is not renewed either, since its pipe is going away.
            if (deliveries.size() == wanted) {
                done.set_value();
            } else if (error != boost::asio::error::operation_aborted) {
                // Called with the mutex held, which works because async_wait never runs its
                // handler inside the call; the next handler locks only after this one has
                // returned.
                read_next();
            }
        });
    }
    bool wait_until_done() { return done_future.wait_for(10s) == std::future_status::ready; }
    void stop()
    {
        work.reset();
        context.stop();
        if (runner.joinable()) {
            runner.join();
        }
        // After the join no handler can be using the pipe while it is destroyed.
        pipe.reset();
    }

    // Declared before the pipe, whose descriptors are tied to it, so that it is destroyed after
    // the pipe.
    boost::asio::io_context context;
    // Keeps run() from returning when no wait is pending, as after the last wanted delivery.
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work{
        boost::asio::make_work_guard(context)};
    std::optional<indirect_pipe> pipe;
    std::thread runner;
    std::mutex mutex;
    std::vector<delivery> deliveries;
    std::size_t wanted = 0;
    std::promise<void> done;
    std::future<void> done_future = done.get_future();
};

TEST_F(IndirectPipe, BuffersAreDeliveredStrictlyInTurnAndHandedBackAfterTheHandler)
{
    // One more than the 128 buffers, so the turn wraps round once.
    start_reading(129);
    EXPECT_EQ(bus->mapped_buffers(), 128U);
    // The 129th fill goes to buffer 0 again, once the renderer has handed it back.
    for (std::uint32_t k = 0; k < 129; ++k) {
        // Sizes run from 100 to 227 and start again at 100 for the last fill, so a size taken from
        // a neighbouring buffer would show.
        ASSERT_TRUE(bus->fill_shared_buffer(numbered(k, 100 + k % 128), 5s)) << k;
    }
    ASSERT_TRUE(wait_until_done());
    stop();

    ASSERT_EQ(deliveries.size(), 129U);
    for (std::uint32_t k = 0; k < 129; ++k) {
        EXPECT_FALSE(deliveries[k].error);
        EXPECT_EQ(deliveries[k].number, k);
        EXPECT_EQ(deliveries[k].size, 100 + k % 128);
        // Every earlier buffer was handed back, this one not yet.
        EXPECT_EQ(deliveries[k].consumed_during_handler, k);
    }
    const auto consumed = bus->consumed_buffers();
    ASSERT_EQ(consumed.size(), 129U);
    for (std::size_t k = 0; k < 129; ++k) {
        EXPECT_EQ(consumed[k], static_cast<int>(k % 128));
    }
}

TEST_F(IndirectPipe, APipeOfTheFirstBuffersTakesThemInTurnAndACountTheDriverLacksIsRefused)
{
    // Seven reads over three buffers make two full rounds and one more read of buffer 0.
    start_reading(7, 3);
    EXPECT_EQ(bus->mapped_buffers(), 3U);
    for (std::uint32_t k = 0; k < 7; ++k) {
        ASSERT_TRUE(bus->fill_shared_buffer(numbered(k), 5s)) << k;
    }
    ASSERT_TRUE(wait_until_done());
    stop();
    for (std::uint32_t k = 0; k < 7; ++k) {
        EXPECT_EQ(deliveries[k].number, k);
    }
    EXPECT_THAT(bus->consumed_buffers(), ElementsAre(0, 1, 2, 0, 1, 2, 0));

    // The count is checked before the device is opened, so neither of these reaches the driver.
    EXPECT_THROW((indirect_pipe{context, 0}), std::invalid_argument);
    EXPECT_THROW((indirect_pipe{context, shared_buffer_count + 1}), std::invalid_argument);
}

TEST_F(IndirectPipe, AnEmptyBufferIsHandedOnLikeAnyOther)
{
    start_reading(2);
    ASSERT_TRUE(bus->fill_shared_buffer({}, 1s));
    ASSERT_TRUE(bus->fill_shared_buffer(numbered(7), 1s));
    ASSERT_TRUE(wait_until_done());
    stop();
    // A size of 0 is no error: the turn moves on and the buffer goes back as usual.
    EXPECT_FALSE(deliveries[0].error);
    EXPECT_EQ(deliveries[0].size, 0U);
    EXPECT_EQ(deliveries[1].number, 7U);
    EXPECT_THAT(bus->consumed_buffers(), ElementsAre(0, 1));
}

TEST_F(IndirectPipe, ASizeAboveTheBufferIsAnErrorAndTheBufferIsDropped)
{
    start_reading(2);
    // One byte more than the 32768 that a buffer holds.
    bus->misreport_next_buffer_size(32769);
    ASSERT_TRUE(bus->fill_shared_buffer(numbered(1), 1s));
    ASSERT_TRUE(bus->fill_shared_buffer(numbered(2), 1s));
    ASSERT_TRUE(wait_until_done());
    stop();
    EXPECT_EQ(deliveries[0].error, boost::system::error_code(EMSGSIZE, boost::system::system_category()));
    EXPECT_EQ(deliveries[0].size, 0U);
    EXPECT_FALSE(deliveries[1].error);
    EXPECT_EQ(deliveries[1].number, 2U);
    // The dropped buffer 0 was handed back too, and the turn went on to buffer 1.
    EXPECT_THAT(bus->consumed_buffers(), ElementsAre(0, 1));
    EXPECT_TRUE(log.contains("error: indirect_pipe::read_data_size: invalid buffer size 32769"));
}

TEST_F(IndirectPipe, AFailedSizeRequestLeavesTheBufferToBeReadAgain)
{
    start_reading(2);
    bus->fail_next_size_request(EIO);
    // One fill leads to two deliveries: EIO from the failed size request, then the data of the
    // same buffer, because its eventfd was left unread.
    ASSERT_TRUE(bus->fill_shared_buffer(numbered(5), 1s));
    ASSERT_TRUE(wait_until_done());
    stop();
    EXPECT_EQ(deliveries[0].error, boost::system::error_code(EIO, boost::system::system_category()));
    EXPECT_FALSE(deliveries[1].error);
    EXPECT_EQ(deliveries[1].number, 5U);
    // Still zero at the second delivery, so the failed attempt did not give the buffer back.
    EXPECT_EQ(deliveries[1].consumed_during_handler, 0U);
    EXPECT_THAT(bus->consumed_buffers(), ElementsAre(0));
    EXPECT_TRUE(log.contains("error: get_available_data_size: ioctl failure: Input/output error"));
    EXPECT_TRUE(log.contains("error: indirect_pipe::read_data_size: invalid buffer size"));
}

TEST_F(IndirectPipe, DestroyingThePipeAbortsThePendingWait)
{
    pipe.emplace(context);
    std::optional<boost::system::error_code> result;
    pipe->read_data([&](const boost::system::error_code& error, std::span<const std::byte> data) {
        result = error;
        EXPECT_TRUE(data.empty());
    });
    // Destruction only queues the aborted handler. No loop thread runs in this test, so poll()
    // executes it here, after the pipe is gone.
    pipe.reset();
    context.poll();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, boost::asio::error::operation_aborted);
}

TEST_F(IndirectPipe, ConstructionFailures)
{
    board().calls().fail("eventfd", EMFILE);
    EXPECT_THROW(indirect_pipe{context}, std::runtime_error);
    EXPECT_TRUE(log.contains("error: cannot create eventfd: Too many open files"));

    // The eventfd failure was used up by the construction above, so this one gets as far as
    // mapping a buffer.
    board().calls().fail("mmap", ENOMEM);
    EXPECT_THROW(indirect_pipe{context}, std::runtime_error);
    EXPECT_TRUE(log.contains("error: mmap failure: Cannot allocate memory"));

    bus.reset();  // no driver: the device does not open
    EXPECT_THROW(indirect_pipe{context}, boost::system::system_error);
}

}  // namespace
}  // namespace vq::stm32mp1
