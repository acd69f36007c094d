/*
 * Plays the coprocessor with hand-made reply frames against a recording mediator and checks the
 * requests, statistics and log lines that result. The fixture's helpers decode the recorded
 * requests, answer a whole run and count log lines. The replies are handed over on the thread that
 * created the tester, so the statistics are logged before the last handler call returns. The final
 * test calls compute_latency_statistics directly.
 */
#include "board/selftest/self_tester.hpp"

#include "base/testing/log_capture.hpp"
#include "board/io/testing/recording_io_mediator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using bytes = std::vector<std::byte>;

// Copies the bytes in the host's order, which equals the frame's little-endian order on a
// little-endian host; memcpy avoids an unaligned read.
std::uint32_t u32_at(const bytes& frame, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, frame.data() + offset, 4);
    return value;
}

bytes reply(std::uint32_t stage, std::uint32_t milliseconds = 0, std::uint32_t nanoseconds = 0)
{
    // The words are frame length, command, echoed stage and the two parts of the time stamp, 20
    // bytes together.
    const std::array<std::uint32_t, 5> words{20, 2, stage, milliseconds, nanoseconds};
    bytes frame(20);
    std::memcpy(frame.data(), words.data(), frame.size());
    return frame;
}

class SelfTesterTest : public ::testing::Test {
protected:
    // The stages of the requests sent so far, each checked to be a 12-byte frame of command 1.
    std::vector<std::uint32_t> sent_stages()
    {
        std::vector<std::uint32_t> stages;
        for (const auto& frame : mediator->sent_commands()) {
            EXPECT_EQ(frame.size(), 12U);
            EXPECT_EQ(u32_at(frame, 0), 12U);
            EXPECT_EQ(u32_at(frame, 4), 1U);
            stages.push_back(u32_at(frame, 8));
        }
        return stages;
    }
    // Answers every request as a coprocessor whose clock advances 1 ms a reply.
    void answer_until_done()
    {
        // The number of requests is read anew each round, because an accepted reply adds one. The
        // reply to stage 128 adds none, which ends the loop.
        for (std::size_t answered = 0; answered < mediator->sent_commands().size(); ++answered) {
            const std::uint32_t stage = sent_stages()[answered];
            tester.handleIntercoreSelfTestReply(reply(stage, stage + 1));
        }
    }
    std::size_t lines_containing(const std::string& text)
    {
        const auto lines = log.lines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    // Declared first, so the capture is in place before the tester is built and is destroyed after
    // it. The mediator likewise has to precede the tester that is initialised with it.
    vq::testing::log_capture log;
    std::shared_ptr<testing::recording_io_mediator> mediator = std::make_shared<testing::recording_io_mediator>();
    SelfTester tester{mediator};
};

TEST_F(SelfTesterTest, AFullRunSends129StagesAndLogsBothLinesOnce)
{
    tester.start();
    answer_until_done();

    std::vector<std::uint32_t> expected(129);
    std::iota(expected.begin(), expected.end(), 0U);
    EXPECT_EQ(sent_stages(), expected);
    EXPECT_FALSE(tester.running());
    // 129 replies give 129 latencies, but only 128 gaps between their time stamps.
    EXPECT_EQ(tester.a7Statistics().count, 129U);
    EXPECT_EQ(tester.m4Statistics().count, 128U);
    EXPECT_EQ(tester.m4Statistics().mean, 1'000'000.0);

    const auto lines = log.lines();
    std::vector<std::string> statistics;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(statistics),
                 [](const std::string& line) { return line.starts_with("info: Self tester:"); });
    ASSERT_EQ(statistics.size(), 2U);
    // The A7 values depend on real time, so only the label is checked. The M4 values come from the
    // replies and can be compared exactly.
    EXPECT_THAT(statistics[0], HasSubstr("a7 latencies: "));
    EXPECT_EQ(statistics[1],
              "info: Self tester: m4 latencies: 1000000ns mean, 1000000ns median, 1000000ns max, "
              "1000000ns min");
}

TEST_F(SelfTesterTest, RepliesThatDoNotAnswerTheOutstandingRequestAreIgnored)
{
    tester.handleIntercoreSelfTestReply(reply(3));  // no run going on
    EXPECT_TRUE(mediator->sent_commands().empty());

    tester.start();
    // Answers stages 0 to 4, which leaves the request for stage 5 outstanding.
    for (std::uint32_t stage = 0; stage < 5; ++stage) {
        tester.handleIntercoreSelfTestReply(reply(stage));
    }
    tester.handleIntercoreSelfTestReply(reply(127));  // while stage 5 is outstanding
    tester.handleIntercoreSelfTestReply(reply(128));
    tester.handleIntercoreSelfTestReply(reply(4));
    const bytes short_reply = reply(5);
    // Carries the awaited stage but is cut to 16 of its 20 bytes. The length is checked before the
    // stage, so the run does not advance.
    tester.handleIntercoreSelfTestReply(std::span(short_reply).first(16));

    EXPECT_THAT(sent_stages(), ElementsAre(0U, 1U, 2U, 3U, 4U, 5U));
    EXPECT_TRUE(tester.running());
    // With the space, this text matches the statistics lines but not the warnings, which begin
    // with "SelfTester::".
    EXPECT_EQ(lines_containing("Self tester:"), 0U);
    EXPECT_EQ(
        lines_containing("warning: SelfTester::handleIntercoreSelfTestReply: reply for stage 3 without a test run"),
        1U);
    EXPECT_EQ(lines_containing(
                  "warning: SelfTester::handleIntercoreSelfTestReply: reply for stage 127 while waiting for stage 5"),
              1U);
    EXPECT_EQ(lines_containing("warning: SelfTester::handleIntercoreSelfTestReply: reply of 16 bytes is too short"),
              1U);

    tester.handleIntercoreSelfTestReply(reply(5));  // the awaited reply still counts
    EXPECT_EQ(sent_stages().back(), 6U);
}

TEST_F(SelfTesterTest, ASecondStartWhileRunningIsRefused)
{
    // The default time-out of 5 s is far from over at the second start, so stage 1 stays
    // outstanding and no further stage 0 is sent.
    tester.start();
    tester.handleIntercoreSelfTestReply(reply(0));
    tester.start();

    EXPECT_THAT(sent_stages(), ElementsAre(0U, 1U));
    EXPECT_EQ(lines_containing("warning: SelfTester::start: a test run is already going on"), 1U);
}

TEST_F(SelfTesterTest, ARunWhoseReplyNeverCameDoesNotBlockTheNextStart)
{
    // A tester of its own with a short time-out; it shares the fixture's mediator, so sent_stages
    // shows its requests.
    SelfTester impatient(mediator, 20ms);
    impatient.start();
    // Well past the 20 ms limit, so the next start replaces the stalled run.
    std::this_thread::sleep_for(100ms);  // the reply to stage 0 never comes
    impatient.start();

    EXPECT_THAT(sent_stages(), ElementsAre(0U, 0U));
    EXPECT_EQ(lines_containing("already going on"), 0U);
    // The new run awaits stage 0 again, so this reply is accepted and stage 1 follows.
    impatient.handleIntercoreSelfTestReply(reply(0));
    EXPECT_THAT(sent_stages(), ElementsAre(0U, 0U, 1U));
}

TEST_F(SelfTesterTest, ANewRunStartsWithEmptySeries)
{
    tester.start();
    answer_until_done();
    // Accepted straight away because the reply to stage 128 has cleared running_.
    tester.start();
    tester.handleIntercoreSelfTestReply(reply(0));

    // The finished run's series stay until the new one is over.
    EXPECT_EQ(tester.a7Statistics().count, 129U);
    // The last request is stage 1, so the second run began at 0 and advanced by one reply.
    EXPECT_THAT(sent_stages().back(), 1U);
}

TEST_F(SelfTesterTest, M4SamplesAreTheIntervalsBetweenTheCoprocessorsTimeStamps)
{
    // Stage i is stamped (i + 1) ms and 500 * i ns: 1 ms + 0 ns, 2 ms + 500 ns, ...
    tester.start();
    // Two neighbouring stamps differ by 1 ms and 500 ns, so each interval is 1'000'500 ns and
    // mean, maximum and minimum coincide.
    for (std::uint32_t stage = 0; stage <= SelfTester::last_stage; ++stage) {
        tester.handleIntercoreSelfTestReply(reply(stage, stage + 1, 500 * stage));
    }

    const latency_statistics m4 = tester.m4Statistics();
    EXPECT_EQ(m4.count, 128U);
    EXPECT_EQ(m4.minimum, 1'000'500.0);
    EXPECT_EQ(m4.maximum, 1'000'500.0);
    EXPECT_EQ(m4.mean, 1'000'500.0);
    EXPECT_EQ(lines_containing("info: Self tester: m4 latencies: 1000500ns mean, 1000500ns median, 1000500ns max, "
                               "1000500ns min"),
              1U);
}

TEST(LatencyStatistics, MeanMaxMinAndTheMedianEstimate)
{
    std::vector<std::int64_t> samples;
    for (std::int64_t i = 1; i <= 101; ++i) {
        // 37 and 101 have no common factor, so each value turns up exactly once: i = 1 gives 38, i
        // = 3 gives 11, i = 101 gives 1.
        samples.push_back((i * 37) % 101 + 1);  // 1 to 101 in scrambled order
    }
    const latency_statistics result = compute_latency_statistics(samples);
    EXPECT_EQ(result.count, 101U);
    // The values 1 to 101 add up to 5151, and 5151 / 101 is 51.
    EXPECT_EQ(result.mean, 51.0);
    EXPECT_EQ(result.maximum, 101.0);
    EXPECT_EQ(result.minimum, 1.0);
    // The median is an estimate that depends on the order of the samples, hence the tolerance.
    EXPECT_NEAR(result.median, 51.0, 5.0);
    EXPECT_EQ(compute_latency_statistics({}).count, 0U);
}

}  // namespace
}  // namespace vq::odr::renderer
