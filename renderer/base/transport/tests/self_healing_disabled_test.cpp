/*
 * Checks that with self-healing switched off a half-received frame survives a long silence and is
 * completed by its late bytes.
 */
#include "base/transport/tests/collecting_parser.hpp"
#include "base/transport/tests/io_loop_support.hpp"
#include "base/transport/tests/parser_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// Runs with VQ_ODR_DISABLE_SELF_HEALING_PARSER=1 in the environment.
namespace {

using namespace vq::odr::transport;
using namespace vq::odr::transport::testing;

TEST(SelfHealingSwitchedOff, AHalfFrameWaitsForItsBytes)
{
    // The switch is read once at program start, so it must come from the environment; setting it
    // here would be too late.
    ASSERT_FALSE(self_healing_stream_parser::enabled());
    boost::asio::io_context loop;
    collecting_parser parser(loop, short_timing);
    const std::string whole = frame("patient");

    parser.feed(whole.substr(0, 6));
    // 330 ms against a silence limit of 100 ms: with self-healing on, the frame would be gone by
    // now.
    run_for(loop, std::chrono::duration_cast<std::chrono::milliseconds>(3 * short_timing.check_interval));
    EXPECT_TRUE(parser.frame_in_progress());

    parser.feed(whole.substr(6));
    EXPECT_EQ(parser.payloads, std::vector<std::string>{"patient"});
}

}  // namespace
