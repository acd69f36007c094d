/*
 * Drives read_failure_pacer through a self-restarting asynchronous read loop, and once directly,
 * to pin down when it restarts a read, how long it waits and which failures it wants logged. The
 * io_context runs for a bounded time, and the counters are checked afterwards.
 */
#include "board/rpmsg/read_failure_pacer.hpp"

#include <boost/asio/error.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <functional>

namespace vq::stm32mp1 {
namespace {

using namespace std::chrono_literals;

// A read loop as the channels run it, counting reads and logged failures.
struct paced_reader {
    explicit paced_reader(boost::asio::io_context& context) : descriptor(context), pacer(context) {}

    void read()
    {
        ++reads;
        descriptor.async_read_some(boost::asio::buffer(buffer), [this](const boost::system::error_code& error,
                                                                       std::size_t) {
            // A success resets the pacer and reads again at once. After a failure the pacer
            // decides whether the callback runs later, and its result says whether to log. An
            // aborted read ends the loop without reaching the pacer.
            if (!error) {
                pacer.read_succeeded();
                read();
            } else if (error != boost::asio::error::operation_aborted && pacer.read_failed(error, [this] { read(); })) {
                ++logged;
            }
        });
    }

    boost::asio::posix::stream_descriptor descriptor;
    read_failure_pacer pacer;
    std::array<char, 16> buffer{};
    int reads = 0;
    int logged = 0;
};

TEST(ReadFailurePacer, ReadsOnAClosedDescriptorStop)
{
    boost::asio::io_context context;
    // The descriptor is never assigned, so the first read fails and no other may follow.
    paced_reader reader(context);
    reader.read();
    context.run_for(200ms);
    EXPECT_EQ(reader.reads, 1);
    EXPECT_EQ(reader.logged, 1);
}

TEST(ReadFailurePacer, FailingReadsBackOffAndAreLoggedOnce)
{
    boost::asio::io_context context;
    paced_reader reader(context);
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets), 0);
    ::close(sockets[1]);  // every read now ends at once with end-of-file
    reader.descriptor.assign(sockets[0]);
    reader.read();
    context.run_for(400ms);
    // Pauses of 10, 20, 40, 80, 160 ms...: a handful of reads, not thousands.
    EXPECT_GE(reader.reads, 1);
    // With those pauses reads start at about 0, 10, 30, 70, 150 and 310 ms, six within the 400 ms;
    // the bound leaves some slack.
    EXPECT_LE(reader.reads, 8);
    EXPECT_EQ(reader.logged, 1);

    reader.pacer.read_succeeded();
    EXPECT_EQ(reader.pacer.failures(), 0U);
}

TEST(ReadFailurePacer, APendingPauseEndsQuietlyWithItsOwner)
{
    boost::asio::io_context context;
    bool restarted = false;
    {
        read_failure_pacer pacer(context);
        EXPECT_TRUE(pacer.read_failed(boost::asio::error::eof, [&] { restarted = true; }));
        // A second failure in a row returns false: it is not to be logged again.
        EXPECT_FALSE(pacer.read_failed(boost::asio::error::eof, [&] { restarted = true; }));
    }
    // The pacer is already gone here, and 100 ms would be long enough for its first pause to run
    // out.
    context.run_for(100ms);
    EXPECT_FALSE(restarted);
}

}  // namespace
}  // namespace vq::stm32mp1
