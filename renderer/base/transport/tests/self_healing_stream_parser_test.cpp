#include "base/transport/tests/collecting_parser.hpp"
#include "base/transport/tests/io_loop_support.hpp"
#include "base/transport/tests/parser_test_support.hpp"

#include <boost/asio/steady_timer.hpp>
#include <gtest/gtest.h>

#include <chrono>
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
    collecting_parser parser{loop};
};

TEST_F(SelfHealingStreamParser, IsOnUnlessSwitchedOff)
{
    EXPECT_TRUE(self_healing_stream_parser::enabled());
}

TEST_F(SelfHealingStreamParser, AHalfFrameFollowedBySilenceIsDroppedEveryTime)
{
    const std::string half = frame("payload").substr(0, 6);
    for (int round = 0; round < 2; ++round) {
        parser.feed(half);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(run_until(loop, [&] { return !parser.frame_in_progress(); }, 15s)) << round;
        // Dropped no earlier than two seconds after its last byte (the coarse
        // clock may be a few milliseconds behind).
        EXPECT_GE(std::chrono::steady_clock::now() - start, 1900ms);
    }

    // The next byte starts a new length word.
    parser.feed(frame("fresh"));
    EXPECT_EQ(parser.payloads, strings{"fresh"});
}

TEST_F(SelfHealingStreamParser, AFrameWhoseBytesKeepComingIsNeverDropped)
{
    const std::string whole = frame("slow but steady");
    std::size_t sent = 0;
    boost::asio::steady_timer pacer(loop);
    std::function<void()> send_next = [&] {
        parser.feed(whole.substr(sent, 1));
        ++sent;
        if (sent < whole.size()) {
            pacer.expires_after(sent < 8 ? 500ms : 0ms);
            pacer.async_wait([&](const boost::system::error_code&) { send_next(); });
        }
    };
    send_next();

    // Eight bytes half a second apart span 3.5 s, beyond the timer's 2.2 s step.
    ASSERT_TRUE(run_until(loop, [&] { return sent == whole.size(); }, 30s));
    EXPECT_EQ(parser.payloads, strings{"slow but steady"});
}

TEST(SelfHealingStreamParserLifetime, APendingWaitOutlivesItsParser)
{
    boost::asio::io_context loop;
    auto parser = std::make_unique<collecting_parser>(loop);
    parser->feed(frame("x").substr(0, 2));
    parser.reset();

    // Only the cancelled wait is left; it must not touch the parser.
    EXPECT_EQ(loop.run(), 1u);
}

}  // namespace
