/*
 * Checks how a message is cut into pieces of at most 496 bytes, how a channel that takes nothing
 * is waited out and how failures are reported. The RpmsgWrite tests send through an endpoint on a
 * simulated bus whose peer records what arrives. There the kickoff is message 0, so payload starts
 * at index 1 and the expected counts are one higher than the number of pieces. The
 * RpmsgWritePieces tests call rpmsg_write directly on a driver that answers from a script and
 * notes the size of each attempt.
 */
#include "board/rpmsg/rpmsg_endpoint.hpp"

#include "board/rpmsg/testing/simulated_bus_test.hpp"

#include <boost/asio/error.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <future>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace vq::stm32mp1 {
namespace {

using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::ElementsAre;
using testing::pattern;
using testing::sizes_of;

class RpmsgWrite : public testing::simulated_bus_test {
protected:
    void SetUp() override
    {
        simulated_bus_test::SetUp();
        endpoint.create("virtio0.rpmsg-vq-odr.-1.1024", "vq_odr");
        // Waiting here fixes the kickoff as message 0 before a test body writes, stops the drain
        // or installs an answer.
        ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-odr", 1, 5s));  // the kickoff
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the endpoint goes before the base class takes down
        // what it runs on.
        endpoint.destroy();
        simulated_bus_test::TearDown();
    }

    // Declared before the endpoint, which is built from it and must be destroyed first.
    boost::asio::io_context context;
    rpmsg_endpoint endpoint{context};
};

TEST_F(RpmsgWrite, AMessageLeavesInPiecesOfAtMost496Bytes)
{
    const auto message = pattern(1000);
    boost::system::error_code error;
    EXPECT_EQ(endpoint.write(message.data(), message.size(), error), 1000U);
    EXPECT_FALSE(error);

    ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-odr", 4, 5s));
    const auto received = peer.messages("rpmsg-vq-odr");
    // 1000 bytes leave as 496 + 496 + 8; the 2 in front is the size of the kickoff.
    EXPECT_THAT(sizes_of(received), ElementsAre(2U, 496U, 496U, 8U));
    std::vector<std::byte> joined;
    for (std::size_t i = 1; i < received.size(); ++i) {
        joined.insert(joined.end(), received[i].begin(), received[i].end());
    }
    EXPECT_EQ(joined, message);
}

TEST_F(RpmsgWrite, APeerThatNeverDrainsGivesTheBackOffThenACriticalLine)
{
    testing::sleep_recorder sleeps(board().calls());
    bus->set_draining("rpmsg-vq-odr", false);
    const auto message = pattern(1024 * 1024);
    boost::system::error_code error;
    const std::size_t written = endpoint.write(message.data(), message.size(), error);

    EXPECT_EQ(error, boost::asio::error::would_block);
    EXPECT_LT(written, message.size());
    // Each piece was either taken whole or refused, so the count ends on a piece boundary.
    EXPECT_EQ(written % 496, 0U);
    EXPECT_TRUE(log.contains("critical: rpmsg_write: write failed due to excessive timeouts"));

    const auto slept = sleeps.sleeps();
    // The pause grows by 500 microseconds per attempt, from 0.5 ms to 5 ms at the tenth, and then
    // stays there. Ten growing pauses and 4991 of 5 ms make 5001, about 25 seconds of requested
    // waiting before the write gives up.
    ASSERT_EQ(slept.size(), 5001U);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(slept[static_cast<std::size_t>(k - 1)], k * 500us);
    }
    EXPECT_THAT(std::vector(slept.begin() + 10, slept.end()), Each(5ms));

    // What was written stays written: the coprocessor gets it once it drains.
    bus->set_draining("rpmsg-vq-odr", true);
    ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-odr", 1 + written / 496, 5s));
}

TEST_F(RpmsgWrite, StoppingTheDrainReturnsOnceTheCoprocessorHasSeenIt)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool first = true;  // the delivery thread's own
    peer.answer("rpmsg-vq-odr", [&](auto&, std::span<const std::byte>) {
        // Only the first message blocks the delivery thread; later ones pass straight through, so
        // the drain can resume at the end of the test.
        if (std::exchange(first, false)) {
            entered.set_value();
            released.wait();
        }
    });
    const auto message = pattern(10);
    boost::system::error_code error;
    endpoint.write(message.data(), message.size(), error);
    entered.get_future().wait();  // the coprocessor is busy with that message

    auto stopped = std::async(std::launch::async, [&] { bus->set_draining("rpmsg-vq-odr", false); });
    // The delivery thread is still held inside the answer, so set_draining must not have returned
    // yet: here the timeout is the expected outcome.
    EXPECT_EQ(stopped.wait_for(100ms), std::future_status::timeout);
    release.set_value();
    stopped.get();

    // Once it has returned, nothing more is taken off the channel.
    endpoint.write(message.data(), message.size(), error);
    bus->set_draining("rpmsg-vq-odr", false);
    // The kickoff and the first message. The second write waits in the channel and arrives as the
    // third once draining resumes.
    EXPECT_EQ(peer.messages("rpmsg-vq-odr").size(), 2U);
    bus->set_draining("rpmsg-vq-odr", true);
    EXPECT_TRUE(peer.wait_for_messages("rpmsg-vq-odr", 3, 5s));
}

TEST_F(RpmsgWrite, WritesFromSeveralThreadsNeverInterleave)
{
    constexpr unsigned threads = 4;
    constexpr unsigned frames_per_thread = 40;
    std::vector<std::thread> writers;
    for (unsigned t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            for (unsigned f = 0; f < frames_per_thread; ++f) {
                // Each frame is filled with a value of its own, from 0 to 3 * 40 + 39 = 159, which
                // fits a byte, so each piece shows which frame it came from.
                const std::vector<std::byte> frame(1000, static_cast<std::byte>(t * frames_per_thread + f));
                boost::system::error_code error;
                EXPECT_EQ(endpoint.write(frame.data(), frame.size(), error), frame.size());
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }

    // 160 frames of three pieces each, plus the kickoff, make 481 messages.
    const std::size_t expected = 1 + 3 * threads * frames_per_thread;
    ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-odr", expected, 10s));
    const auto received = peer.messages("rpmsg-vq-odr");
    std::set<std::byte> frames;
    // Goes frame by frame. Interleaved frames would break the 496, 496, 8 order of sizes or put
    // two fill values into one group of three.
    for (std::size_t i = 1; i + 2 < received.size(); i += 3) {
        ASSERT_EQ(received[i].size(), 496U);
        ASSERT_EQ(received[i + 2].size(), 8U);
        const std::byte id = received[i][0];
        for (std::size_t piece = i; piece < i + 3; ++piece) {
            EXPECT_THAT(received[piece], Each(id)) << "pieces of two frames interleaved at message " << piece;
        }
        frames.insert(id);
    }
    // The set drops duplicates, so 160 entries mean that every frame arrived.
    EXPECT_EQ(frames.size(), threads * frames_per_thread);
}

// A driver whose writes answer from a script: a count, or -1 with an errno.
class scripted_write_driver final : public rpmsg_driver {
public:
    // Installed for exactly as long as the object lives; the destructor clears the pointer so that
    // it does not outlast the driver.
    scripted_write_driver() { detail::install_rpmsg_driver(this); }
    ~scripted_write_driver() override { detail::install_rpmsg_driver(nullptr); }

    std::deque<std::pair<ssize_t, int>> script;
    std::optional<std::pair<ssize_t, int>> once_script_ends;  // otherwise every piece is taken whole
    std::vector<std::size_t> writes;

    ssize_t write(int, const void*, std::size_t size) override
    {
        // Noted before the answer is chosen, so refused attempts are counted as well.
        writes.push_back(size);
        if (script.empty() && !once_script_ends) {
            return static_cast<ssize_t>(size);
        }
        if (script.empty()) {
            errno = once_script_ends->second;
            return once_script_ends->first;
        }
        const auto [result, error] = script.front();
        script.pop_front();
        // Set last, after the queue has been changed, so that the caller sees the scripted value.
        errno = error;
        return result;
    }
    int open(const char*, int) override { return -1; }
    int ioctl(int, unsigned long, void*) override { return -1; }
    void* mmap(std::size_t, int, int, int, off_t) override { return nullptr; }
    int munmap(void*, std::size_t) override { return -1; }
};

class RpmsgWritePieces : public os::testing::board_test {
protected:
    std::size_t write(std::size_t size)
    {
        const auto bytes = pattern(size);
        return rpmsg_write(3, bytes.data(), size, error);
    }
    vq::testing::log_capture log;
    scripted_write_driver driver;
    boost::system::error_code error;
};

TEST_F(RpmsgWritePieces, PieceSizes)
{
    // An empty message still makes one write, whose result of 0 counts as complete and not as a
    // full channel. A multiple of 496 gets no empty piece at its end: 992 makes two writes.
    const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
        {0, {0}}, {1, {1}}, {496, {496}}, {497, {496, 1}}, {992, {496, 496}}, {1000, {496, 496, 8}},
    };
    for (const auto& [size, pieces] : cases) {
        driver.writes.clear();
        EXPECT_EQ(write(size), size);
        EXPECT_EQ(driver.writes, pieces) << size;
        EXPECT_FALSE(error);
    }
}

TEST_F(RpmsgWritePieces, AShortWriteIsLoggedAndTheRestFollows)
{
    // The first attempt takes 100 of its 496 bytes. The next one starts at byte 100 with 500 bytes
    // left, which go out as 496 and 4.
    driver.script = {{100, 0}};
    EXPECT_EQ(write(600), 600U);
    EXPECT_THAT(driver.writes, ElementsAre(496U, 496U, 4U));
    EXPECT_TRUE(log.contains("warning: rpmsg_write: write failed: sent 100 (instead of 496)"));
}

TEST_F(RpmsgWritePieces, OtherErrorsEndTheMessage)
{
    // EAGAIN costs one pause and a retry of the same piece, which then goes through. EPIPE on the
    // second piece ends the message at once, so 496 of the 1200 bytes are reported.
    driver.script = {{-1, EAGAIN}, {496, 0}, {-1, EPIPE}};
    testing::sleep_recorder sleeps(board().calls());
    EXPECT_EQ(write(1200), 496U);
    EXPECT_EQ(error, boost::system::error_code(EPIPE, boost::system::system_category()));
    EXPECT_TRUE(log.contains("critical: rpmsg_write: write failed Broken pipe (32)"));
    EXPECT_THAT(sleeps.sleeps(), ElementsAre(500us));
}

TEST_F(RpmsgWritePieces, ADriverThatTakesNothingIsBackedOffLikeAFullChannel)
{
    testing::sleep_recorder sleeps(board().calls());
    // The first piece is offered three times, with pauses of 0.5 and 1 ms between, and then the
    // remaining 104 bytes follow.
    driver.script = {{0, 0}, {0, 0}};
    EXPECT_EQ(write(600), 600U);
    EXPECT_FALSE(error);
    EXPECT_THAT(driver.writes, ElementsAre(496U, 496U, 496U, 104U));
    EXPECT_THAT(sleeps.sleeps(), ElementsAre(500us, 1000us));

    driver.writes.clear();
    driver.once_script_ends = std::pair<ssize_t, int>{0, 0};
    EXPECT_EQ(write(600), 0U);
    // The script leaves errno at 0, yet the caller gets EAGAIN, the error of a full channel.
    EXPECT_EQ(error, boost::system::error_code(EAGAIN, boost::system::system_category()));
    // An attempt before each of the 5001 pauses and a final one make 5002. The recorder still
    // holds the two pauses of the first write.
    EXPECT_EQ(driver.writes.size(), 5002U);
    EXPECT_EQ(sleeps.sleeps().size(), 2U + 5001U);
    const auto lines = log.lines();
    // Both writes together had 5004 attempts that took nothing, but a stalled piece is warned
    // about once and not on each retry.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "warning: rpmsg_write: write failed: sent 0 (instead of 496)"), 2);
    EXPECT_TRUE(log.contains("critical: rpmsg_write: write failed due to excessive timeouts"));
}

}  // namespace
}  // namespace vq::stm32mp1
