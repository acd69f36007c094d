/*
 * Tests both LED interfaces with a sender that stores each report and the time it was sent. The
 * plain interface is checked for which reports a change marks, their sizes and byte positions, and
 * the effect of the switch. The rate-limited one needs its io_context run by the test, since its
 * reports leave from a timer.
 */
#include "board/leds/rate_limited_led_interface.hpp"

#include <boost/asio/io_context.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace vq::stm32mp1::pmx_mk3 {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using report = std::vector<std::uint8_t>;

class recording_sender final : public hid_report_sender {
public:
    void sendHIDReport(const report& r) override
    {
        reports.push_back(r);
        // times[i] belongs to reports[i] only while both lists grow together; the tests that clear
        // `reports` do not read `times`.
        times.push_back(std::chrono::steady_clock::now());
    }
    std::vector<std::uint8_t> ids() const
    {
        std::vector<std::uint8_t> result;
        for (const auto& r : reports) {
            result.push_back(r.at(0));
        }
        return result;
    }

    std::vector<report> reports;
    std::vector<std::chrono::steady_clock::time_point> times;
};

class LedInterface : public ::testing::Test {
protected:
    // Shared with the interface under test, so the test sees what was sent.
    std::shared_ptr<recording_sender> sender = std::make_shared<recording_sender>();
};

TEST_F(LedInterface, OneChangedKeyOnA49KeyModelSendsOneKeyReport)
{
    led_interface leds(sender, true, 49);
    EXPECT_TRUE(leds.setState(80, 0x2D));
    leds.flush(false);
    ASSERT_EQ(sender->reports.size(), 1U);
    const report& keys = sender->reports[0];
    // 50 bytes are the id and one byte for each of the 49 keys.
    ASSERT_EQ(keys.size(), 50U);
    EXPECT_EQ(keys[0], 0x82);
    // LED 80 is 80 - 76 = 4 places after the first key LED, and the id moves it on by one.
    EXPECT_EQ(keys[1 + 4], 0x2D);
    EXPECT_EQ(keys[1], led_interface::initial_led_value);
}

TEST_F(LedInterface, AnUnchangedValueMarksNothing)
{
    led_interface leds(sender, true, 61);
    // The LEDs start with this value, so setting it is no change.
    EXPECT_FALSE(leds.setState(10, led_interface::initial_led_value));
    EXPECT_FALSE(leds.setState(164, 1));  // beyond the LEDs
    leds.flush(false);
    EXPECT_THAT(sender->reports, IsEmpty());
}

TEST_F(LedInterface, EachIndexMarksItsOwnReport)
{
    led_interface leds(sender, true, 61);
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> rows{{0, 0x80}, {45, 0x80}, {46, 0x81},
                                                                   {75, 0x81}, {76, 0x82}, {163, 0x82}};
    for (const auto& [index, id] : rows) {
        // Cleared so that ids() holds only the report of this row.
        sender->reports.clear();
        leds.setState(index, 0x11);
        leds.flush(false);
        EXPECT_THAT(sender->ids(), ElementsAre(id)) << index;
    }
    // LEDs 42 to 45 mark report 0x80 without being part of it.
    sender->reports.clear();
    leds.setState(44, 5);
    leds.flush(false);
    ASSERT_EQ(sender->reports.size(), 1U);
    EXPECT_EQ(sender->reports[0].size(), 43U);
    // LED 0 still has the value from the first row: a report carries all its LEDs, not just the
    // changed one.
    EXPECT_EQ(sender->reports[0][1], 0x11);
}

TEST_F(LedInterface, AForcedFlushSendsAllThreeReportsInOrder)
{
    led_interface leds(sender, true, 88);
    // Nothing was changed before, so these reports come from the force alone.
    leds.flush(true);
    EXPECT_THAT(sender->ids(), ElementsAre(0x80, 0x81, 0x82));
    EXPECT_EQ(sender->reports[1].size(), 31U);
    EXPECT_EQ(sender->reports[2].size(), 89U);
}

TEST_F(LedInterface, AnUnknownModelsKeyCountStaysInsideTheLeds)
{
    led_interface leds(sender, true, 255);
    EXPECT_EQ(leds.key_count(), 88);
    leds.setState(163, 0x2E);
    leds.flush(false);
    ASSERT_EQ(sender->reports.size(), 1U);
    EXPECT_EQ(sender->reports[0].size(), 89U);
    // LED 163 is the last key LED: 163 - 76 + 1 = 88, the last of 89 bytes.
    EXPECT_EQ(sender->reports[0].back(), 0x2E);
}

TEST_F(LedInterface, SwitchedOffNothingIsSentUntilSwitchedOn)
{
    led_interface leds(sender, false, 49);
    leds.setState(3, 0x21);
    // Even a forced flush sends nothing while the switch is off, and the value set above is kept.
    leds.flush(true);
    leds.flush(false);
    EXPECT_THAT(sender->reports, IsEmpty());
    leds.switch_on();
    EXPECT_THAT(sender->ids(), ElementsAre(0x80, 0x81, 0x82));
    EXPECT_EQ(sender->reports[0][1 + 3], 0x21);
    leds.switch_on();
    EXPECT_EQ(sender->reports.size(), 3U);
}

TEST_F(LedInterface, AllOffMarksEveryReportOnlyWhenSomethingChanged)
{
    led_interface leds(sender, true, 32);
    EXPECT_TRUE(leds.allOff());
    leds.flush(false);
    EXPECT_THAT(sender->ids(), ElementsAre(0x80, 0x81, 0x82));
    EXPECT_EQ(sender->reports[2].size(), 33U);
    sender->reports.clear();
    // The first call changed the LEDs from their initial value; now they are off already, so
    // nothing is marked.
    EXPECT_FALSE(leds.allOff());
    leds.flush(false);
    EXPECT_THAT(sender->reports, IsEmpty());
}

TEST_F(LedInterface, TheBaseSettersGoThroughTheMarks)
{
    led_interface leds(sender, true, 49);
    EXPECT_TRUE(leds.setColor(50, 5, 2));
    EXPECT_TRUE(leds.setBrightness(100, 1));  // 0x7C + 1
    leds.flush(false);
    ASSERT_THAT(sender->ids(), ElementsAre(0x81, 0x82));
    // Colour 5 with brightness 2 is 5 × 4 + 2 = 22, and LED 50 is 50 - 46 = 4 places into its
    // report.
    EXPECT_EQ(sender->reports[0][1 + 4], 22);
    // LED 100 is 100 - 76 = 24 places after the first key LED.
    EXPECT_EQ(sender->reports[1][1 + 24], 0x7D);
}

class RateLimitedLedInterface : public LedInterface {
protected:
    // Runs the loop until `count` reports were sent (at most 5 s).
    bool run_until(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (sender->reports.size() < count && std::chrono::steady_clock::now() < deadline) {
            // An io_context that ran out of work stays stopped, and run_one_for would then return
            // at once without running a handler. The 10 ms slices let the loop check the deadline
            // again.
            loop.restart();
            loop.run_one_for(10ms);
        }
        return sender->reports.size() >= count;
    }

    boost::asio::io_context loop;
};

TEST_F(RateLimitedLedInterface, ChangesLeaveAtMostOnceEvery10Milliseconds)
{
    rate_limited_led_interface leds(loop, sender, true, 61);
    const auto start = std::chrono::steady_clock::now();
    leds.setState(1, 1);
    leds.flush(false);
    // The loop has not run yet, so this change joins the first report, as the check of byte 1 + 2
    // shows.
    leds.setState(2, 2);
    leds.flush(false);
    ASSERT_TRUE(run_until(1));
    // Changed after the first send, so this one has to wait for the minimum interval.
    leds.setState(3, 3);
    leds.flush(false);
    ASSERT_TRUE(run_until(2));
    EXPECT_THAT(sender->ids(), ElementsAre(0x80, 0x80));
    EXPECT_EQ(sender->reports[0][1 + 2], 2);
    // Runs are scheduled 0.3 ms after the first change, then 10 ms after the previous run.
    EXPECT_GE(sender->times[0] - start, 300us);
    // 300 µs + 10 ms = 10300 µs from the start. Only lower bounds are checked, since a busy
    // machine can delay a run.
    EXPECT_GE(sender->times[1] - start, 10300us);
}

TEST_F(RateLimitedLedInterface, AForcedFlushSendsOnlyWhatChangedAtOnce)
{
    rate_limited_led_interface leds(loop, sender, false, 61);
    leds.setState(80, 9);
    // With the switch off, flush returns before it notifies the timer, and the mark of LED 80
    // stays.
    leds.flush(true);
    EXPECT_THAT(sender->reports, IsEmpty());
    // Off the Event thread the send is queued on its loop.
    leds.switch_on();
    loop.poll();
    // switch_on forces a flush, yet only the key report leaves, because only its mark was set.
    EXPECT_THAT(sender->ids(), ElementsAre(0x82));
    // The send above cleared the marks, so this forced flush finds none.
    leds.flush(true);
    loop.poll();
    EXPECT_EQ(sender->reports.size(), 1U);
}

TEST_F(RateLimitedLedInterface, MarkingAllChangedMakesTheNextSendAFullReport)
{
    rate_limited_led_interface leds(loop, sender, false, 61);
    leds.setState(80, 9);
    // Marks all three groups while the switch is off, so the flush from switch_on sends every
    // report and not just the one with LED 80.
    leds.mark_all_changed();
    leds.switch_on();
    loop.poll();
    EXPECT_THAT(sender->ids(), ElementsAre(0x80, 0x81, 0x82));
}

}  // namespace
}  // namespace vq::stm32mp1::pmx_mk3
