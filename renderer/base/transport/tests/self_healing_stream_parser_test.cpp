#include "base/transport/tests/collecting_parser.hpp"
#include "base/transport/tests/io_loop_support.hpp"
#include "base/transport/tests/parser_test_support.hpp"

#include <boost/asio/steady_timer.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace vq::odr::transport;
using namespace vq::odr::transport::testing;
using strings = std::vector<std::string>;

class SelfHealingStreamParser : public ::testing::Test {
protected:
    boost::asio::io_context loop;
    collecting_parser parser{loop, short_timing};
};

TEST_F(SelfHealingStreamParser, IsOnUnlessSwitchedOffAndKeepsTheProductTiming)
{
    EXPECT_TRUE(self_healing_stream_parser::enabled());
    const self_healing_stream_parser::timing product;
    EXPECT_EQ(product.silence_limit, 2000ms);
    EXPECT_EQ(product.check_interval, 2200ms);
}

TEST_F(SelfHealingStreamParser, AHalfFrameFollowedBySilenceIsDroppedEveryTime)
{
    const std::string half = frame("payload").substr(0, 6);
    for (int round = 0; round < 2; ++round) {
        parser.feed(half);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(run_until(loop, [&] { return !parser.frame_in_progress(); }, 5s)) << round;
        // Dropped no earlier than the silence limit after its last byte (the
        // coarse clock may be a few milliseconds behind).
        EXPECT_GE(std::chrono::steady_clock::now() - start, short_timing.silence_limit - 10ms);
    }

    // The next byte starts a new length word.
    parser.feed(frame("fresh"));
    EXPECT_EQ(parser.payloads, strings{"fresh"});
}

TEST(SelfHealingStreamParserPatience, AFrameWhoseBytesKeepComingIsNeverDropped)
{
    // A roomier limit, so that a loaded machine cannot make the pauses look long.
    constexpr self_healing_stream_parser::timing timing{400ms, 440ms};
    boost::asio::io_context loop;
    collecting_parser parser(loop, timing);
    const std::string whole = frame("slow but steady");
    std::size_t sent = 0;
    boost::asio::steady_timer pacer(loop);
    std::function<void()> send_next = [&] {
        parser.feed(whole.substr(sent, 1));
        ++sent;
        if (sent < whole.size()) {
            pacer.expires_after(sent < 8 ? timing.silence_limit / 8 : 0ms);
            pacer.async_wait([&](const boost::system::error_code&) { send_next(); });
        }
    };
    send_next();

    // Eight bytes an eighth of the limit apart span beyond the check interval.
    ASSERT_TRUE(run_until(loop, [&] { return sent == whole.size(); }, 5s));
    EXPECT_EQ(parser.payloads, strings{"slow but steady"});
}

TEST_F(SelfHealingStreamParser, WholeFramesNeverStartTheTimer)
{
    std::string stream;
    for (int i = 0; i < 100; ++i) {
        stream += frame("whole " + std::to_string(i));
    }
    parser.feed(stream);

    EXPECT_EQ(parser.payloads.size(), 100U);
    EXPECT_EQ(loop.run(), 0U);  // no timer wait to run
}

TEST_F(SelfHealingStreamParser, APendingWaitGuardsTheNextUnfinishedFrame)
{
    const std::string first = frame("first");
    parser.feed(first.substr(0, 6));  // starts the timer
    parser.feed(first.substr(6));
    parser.feed(frame("second").substr(0, 6));

    // The one wait started for the first frame drops the second: nothing was
    // cancelled and nothing set again.
    EXPECT_EQ(loop.run(), 1U);
    EXPECT_FALSE(parser.frame_in_progress());
    EXPECT_EQ(parser.payloads, strings{"first"});
}

TEST_F(SelfHealingStreamParser, ABufferGrownForALargeFrameIsGivenBackAfterSilence)
{
    const std::string large = frame(std::string(2 * stream_parser::initial_buffer_capacity, 'x'));
    // Before the frame's bytes, so that the silence after them lies within.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < large.size(); at += 4096) {
        parser.feed(large.substr(at, 4096));
    }
    ASSERT_EQ(parser.payloads.size(), 1U);
    EXPECT_GT(parser.buffer_capacity(), stream_parser::initial_buffer_capacity);

    ASSERT_TRUE(run_until(
        loop, [&] { return parser.buffer_capacity() == stream_parser::initial_buffer_capacity; }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, short_timing.silence_limit - 10ms);
    EXPECT_EQ(loop.run(), 0U);  // and the timer rests
}

TEST(SelfHealingStreamParserLifetime, APendingWaitOutlivesItsParser)
{
    boost::asio::io_context loop;
    auto parser = std::make_unique<collecting_parser>(loop, short_timing);
    parser->feed(frame("x").substr(0, 2));
    parser.reset();

    // Only the cancelled wait is left; it must not touch the parser.
    EXPECT_EQ(loop.run(), 1u);
}

}  // namespace
