/*
 * Exercises the MIDI clock on the test's own thread, partly by moving its position by hand with
 * advance_to and partly by letting the real timerfd wake the io_context. The fixture cases get a
 * fresh clock, recording output and observer: events go in through schedule_at, packets come out
 * as the output's calls, and transport changes come out as the observer's notes. A probe reads the
 * kernel timer itself, so that the expiry the clock reports can be told from the one really set.
 * Scheduled events run when a test advances the clock or runs the context, so the order of those
 * calls decides what an expectation sees.
 */
#include "engines/clock/midi_clock.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"
#include "base/testing/log_capture.hpp"
#include "engines/clock/midi_clock_transport_controller.hpp"

#include <boost/asio/post.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/timerfd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vq::odr::renderer {

// Reaches the clock's wait handler and its timer directly. end_wait hands the handler a chosen
// error without a real wait having to fail; timer_expiry asks the kernel instead of the clock.
struct midi_clock_wait_probe {
    static void end_wait(midi_clock& clock, const boost::system::error_code& error) { clock.handle_timer(error); }

    // When the timerfd itself expires, as steady-clock times no later and no
    // earlier than it; none while it is disarmed.
    static std::optional<std::pair<std::chrono::nanoseconds, std::chrono::nanoseconds>> timer_expiry(
        midi_clock& clock)
    {
        // timerfd_gettime gives the time left, not a point in time, and the moment of the call is
        // unknown. Reading the steady clock on both sides brackets that moment, so the true expiry
        // lies between before + left and after + left.
        const auto before = std::chrono::steady_clock::now().time_since_epoch();
        itimerspec value{};
        ::timerfd_gettime(clock.timer_.native_handle(), &value);
        const auto after = std::chrono::steady_clock::now().time_since_epoch();
        const auto left = std::chrono::seconds(value.it_value.tv_sec) + std::chrono::nanoseconds(value.it_value.tv_nsec);
        // Zero time left is how the kernel reports a disarmed timer; a one-shot timer that has
        // already expired reads the same.
        if (left == std::chrono::nanoseconds::zero()) {
            return std::nullopt;
        }
        return std::pair(before + left, after + left);
    }
};

namespace {

using namespace std::chrono_literals;
using namespace midi_timing;
using vq::midi_support::testing::recording_midi_sender;

TEST(MidiTiming, ConversionsGiveTheWorkedValuesInSinglePrecision)
{
    // At 120 bpm a quarter note is half a second, so 500,000,000 ns x 120 x 1.568e-7 gives 9408.
    // The row 32 ns shorter is what nanoseconds_of returns for a quarter, and it must round back
    // to the same tick.
    const struct {
        std::chrono::nanoseconds elapsed;
        float tempo;
        midi_time_point ticks;
    } to_ticks[] = {
        {500'000'000ns, 120.0F, 9408},
        {499'999'968ns, 120.0F, 9408},
        {1s, 60.0F, 9408},
        {20'833'334ns, 120.0F, 392},
        {0ns, 120.0F, 0},
    };
    for (const auto& row : to_ticks) {
        EXPECT_EQ(ticks_of(row.elapsed, row.tempo), row.ticks) << row.elapsed.count();
    }
    // The lost 32 ns come from float steps: 9408 x 6377551 = 59,999,999,808 is stored as
    // 59,999,997,952, and a 120th of that, about 499,999,983, falls to the nearest multiple of 32,
    // which is 499,999,968. A change in the order of the operations can change this result.
    EXPECT_EQ(nanoseconds_of(9408, 120.0F), 499'999'968ns);
    EXPECT_EQ(nanoseconds_of(392, 120.0F), 20'833'334ns);
    EXPECT_EQ(nanoseconds_of(-392, 120.0F), -20'833'334ns);
}

// Notes every notification with the transport position it carried.
class recording_observer final : public abstact_midi_clock_observer {
public:
    void transport_position_changed(const transport_position& p) override { note("position", p); }
    void transport_started(const transport_position& p) override { note("started", p); }
    void transport_continued(const transport_position& p) override { note("continued", p); }
    void transport_stopped(const transport_position& p) override { note("stopped", p); }
    void time_signature_changed(const transport_position& p) override { note("signature", p); }
    void song_position_changed(const transport_position& p) override { note("song position", p); }

    // Drops the positions, so that a test can compare the bare order of notifications.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& [name, position] : heard) {
            result.push_back(name);
        }
        return result;
    }

    std::vector<std::pair<std::string, transport_position>> heard;

private:
    // Keeps a copy of the position, so what was heard stays as it was when the transport moves on.
    void note(const char* name, const transport_position& p) { heard.emplace_back(name, p); }
};

class MidiClock : public ::testing::Test {
protected:
    // Runs after the members below are built, so the observer already exists and hears the
    // transport from its first change.
    MidiClock() { clock->add_observer(observer); }

    // The armed expiry from tick 0.
    std::optional<std::chrono::nanoseconds> armed() const
    {
        const auto expiry = clock->armed_expiry();
        return expiry ? std::optional(*expiry - clock->origin()) : std::nullopt;
    }

    // The timerfd is set for `due` (to the nanosecond of its rounding).
    ::testing::AssertionResult timer_expires_at(midi_time_point due) const
    {
        // Uses the clock's present origin and tempo, so a call after a tempo change checks against
        // the new conversion.
        const auto expected = clock->origin() + nanoseconds_of(due, clock->tempo());
        const auto expiry = midi_clock_wait_probe::timer_expiry(*clock);
        if (!expiry) {
            return ::testing::AssertionFailure() << "the timerfd is disarmed";
        }
        // The expiry is known only as a range, so the due time has to fall inside it, widened by 1
        // ns at both ends.
        if (expected < expiry->first - 1ns || expected > expiry->second + 1ns) {
            return ::testing::AssertionFailure() << "the timerfd expires " << (expiry->first - expected).count()
                                                 << " ns from the due time";
        }
        return ::testing::AssertionSuccess();
    }

    // Declaration order matters: the clock is built from the context and the output, and on the
    // way out the fixture lets go of it before the loop it uses is destroyed.
    boost::asio::io_context context;
    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    std::shared_ptr<midi_clock> clock = std::make_shared<midi_clock>(context, output);
    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>();
};

TEST_F(MidiClock, TheTimerFollowsTheEarliestEvent)
{
    // 9408 ticks are a quarter note and 392 a 24th of it, about 500 ms and 20.8 ms here. The
    // context is not run, so the four events are still pending at the end.
    const float tempo = 120.0F;
    clock->set_tempo(tempo);
    EXPECT_FALSE(armed());
    clock->schedule_at(9408, [] {});
    EXPECT_EQ(armed(), 499'999'968ns);
    clock->schedule_at(392, [] {});  // earlier: re-arms
    EXPECT_EQ(armed(), 20'833'334ns);
    clock->schedule_at(784, [] {});  // later: stays
    EXPECT_EQ(armed(), 20'833'334ns);
    clock->schedule_at(392, [] {});  // equal: re-armed for the same time
    EXPECT_EQ(armed(), 20'833'334ns);
    EXPECT_EQ(clock->pending_events(), 4U);
}

TEST_F(MidiClock, CancellingTheLastEventDisarmsTheTimerAndTheFirstSetsItForTheNext)
{
    clock->set_tempo(120.0F);
    clock->update_position(false);
    // Due ticks are counted from the present position to keep them ahead of real time; an expired
    // timerfd would read as disarmed.
    const auto now = clock->position();
    const auto only = clock->schedule_at(now + 9408, [] {});
    EXPECT_TRUE(timer_expires_at(now + 9408));
    clock->cancel(only);
    EXPECT_FALSE(midi_clock_wait_probe::timer_expiry(*clock));
    EXPECT_FALSE(armed());
    // The handle is weak, so its expiry shows that the clock has let go of the cancelled event.
    EXPECT_TRUE(only.expired());

    const auto first = clock->schedule_at(now + 9408, [] {});
    // Scheduled out of order on purpose: the timer has to follow the due times, not the order of
    // the calls.
    const auto last = clock->schedule_at(now + 28224, [] {});
    const auto middle = clock->schedule_at(now + 18816, [] {});
    clock->cancel(middle);  // not the first: the timer stays
    EXPECT_TRUE(timer_expires_at(now + 9408));
    // The middle event is already gone, so the next one is three quarters ahead, 1.5 s at this
    // tempo.
    clock->cancel(first);
    EXPECT_TRUE(timer_expires_at(now + 28224));
    EXPECT_EQ(armed(), nanoseconds_of(now + 28224, 120.0F));
    clock->cancel(last);
    EXPECT_FALSE(midi_clock_wait_probe::timer_expiry(*clock));

    // A key played alone into the arpeggiator: its step and note-off are
    // cancelled on the release, and the loop does not wake for them.
    clock->update_position(false);
    clock->cancel(clock->schedule_at(clock->position() + 196, [] {}));  // 10 ms
    // run_for returns how many handlers ran. Zero within 100 ms, well past the 10 ms of the
    // cancelled event, means that no wake-up was left behind.
    EXPECT_EQ(context.run_for(100ms), 0U);
}

TEST_F(MidiClock, ARunEventIsGoneForItsHandles)
{
    int runs = 0;
    auto dropped = clock->schedule_at(500, [&runs] { ++runs; });
    clock->schedule_at(700, [] {});
    // A second weak handle, so that the event can still be watched once the first one is reset.
    const std::weak_ptr<midi_clock::scheduled_event> kept = dropped;
    dropped.reset();  // the caller lets go: it still runs
    // 600 lies between the two due ticks: the event at 500 runs, and the one at 700 is the one
    // still pending below.
    clock->advance_to(600, true);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(kept.expired());
    clock->cancel(kept);  // already run: nothing happens
    EXPECT_EQ(clock->pending_events(), 1U);
}

TEST_F(MidiClock, EventsDueTogetherSendTheirPacketsInOneBatch)
{
    clock->schedule_packet_at(100, {{0x20903C64, 0, 0, 0}});
    clock->schedule_packet_at(100, {{0x20904064, 0, 0, 0}});
    // A packet sent from inside a running event joins the batch of that dispatch, so the output
    // sees one call with three packets. The event at 101 is one tick too late for it.
    clock->schedule_at(100, [this] { clock->send_packet({{0x20904364, 0, 0, 0}}); });
    clock->schedule_packet_at(101, {{0x20904564, 0, 0, 0}});
    clock->advance_to(100, true);
    ASSERT_EQ(output->calls.size(), 1U);
    EXPECT_EQ(output->calls[0].what, recording_midi_sender::kind::packets);
    EXPECT_EQ(output->calls[0].packets.size(), 3U);
    EXPECT_EQ(clock->pending_events(), 1U);

    clock->send_packet({{0x20803C00, 0, 0, 0}});  // outside a dispatch: at once
    EXPECT_EQ(output->calls.size(), 2U);
}

TEST_F(MidiClock, ACallableOverThirtyTwoBytesIsRefused)
{
    // The closure is as large as its captured array, one byte over the limit here and exactly at
    // it with 32 below.
    const std::array<char, 33> big{};
    try {
        clock->schedule_at(1, [big] { (void)big; });
        FAIL() << "no exception";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "The object trying to be constructed exceeds internal storage size.");
    }
    // The refusal must leave no half-made entry in the queue.
    EXPECT_EQ(clock->pending_events(), 0U);
    const std::array<char, 32> fits{};
    clock->schedule_at(1, [fits] { (void)fits; });
    EXPECT_EQ(clock->pending_events(), 1U);
}

TEST(MidiClockOwnership, AClockNotSharedMakesNoRunRequest)
{
    boost::asio::io_context context;
    // This clock lives on the stack with no shared_ptr owning it. A run request holds a weak_ptr
    // to its clock, and none can be had here, hence std::bad_weak_ptr.
    midi_clock clock(context, std::make_shared<recording_midi_sender>());
    EXPECT_THROW(clock.make_transport_controller(), std::bad_weak_ptr);
}

TEST_F(MidiClock, ATempoChangeKeepsTheCurrentInstantAndWaitsForTheTransport)
{
    clock->set_tempo(120.0F);
    // Two quarters from tick 0, so it is one quarter ahead once the position is at 9408.
    clock->schedule_at(2 * 9408, [] {});
    clock->advance_to(9408, false);
    const auto armed_at = clock->armed_expiry();

    // Stopped: the armed timer stays.
    clock->set_tempo(60.0F);
    EXPECT_EQ(clock->armed_expiry(), armed_at);
    clock->set_tempo(120.0F);

    // Running: the event a quarter ahead now comes a second after the position's instant.
    const auto instant = clock->origin() + nanoseconds_of(9408, 120.0F);
    const auto request = clock->make_transport_controller();
    request->start();
    // Puts the position on tick 9408, the tick whose instant was taken above, before the tempo
    // changes.
    clock->advance_to(9408, false);
    clock->set_tempo(60.0F);
    // Tick 9408 lies 0.5 s after the origin at 120 bpm but 1 s at 60, so the origin has to move
    // back by half a second for the tick to keep its instant. The 5000 ns allow for
    // single-precision rounding.
    EXPECT_NEAR(static_cast<double>((clock->origin() + nanoseconds_of(9408, 60.0F) - instant).count()), 0.0, 5000.0);
    ASSERT_TRUE(clock->armed_expiry());
    // The event is 9408 ticks past the position, which take one second at 60 bpm.
    EXPECT_NEAR(static_cast<double>((*clock->armed_expiry() - instant).count()), 1e9, 5000.0);
}

TEST_F(MidiClock, RunRequestsStartResumeAndStopTheTransport)
{
    const auto first = clock->make_transport_controller();
    const auto second = clock->make_transport_controller();
    first->start();
    // A 4/4 bar has 37632 ticks, so 50,000 lies 12,368 ticks into bar 1.
    clock->advance_to(clock->position() + 50'000, false);
    EXPECT_EQ(clock->transport_position().bar, 1);
    second->start();  // joins: no reset, no notification
    EXPECT_EQ(clock->transport_position().ticks_since_start, 50'000);
    second->resume();
    // Resuming twice still makes one entry: the single stop below is enough to take this request
    // out.
    second->resume();
    first->stop();
    // One request has left but the other is still in the set, so the transport keeps running.
    EXPECT_TRUE(clock->transport_running());
    second->stop();
    second->stop();  // not started any more: nothing
    EXPECT_FALSE(clock->transport_running());
    // Missing from the list are the second start, the first request's stop and the repeated stop,
    // none of which the observers hear of.
    EXPECT_THAT(observer->names(), ::testing::ElementsAre("started", "position", "continued", "continued", "stopped"));

    first->start();  // the first start into an empty set resets
    EXPECT_EQ(clock->transport_position().bar, 0);
    EXPECT_EQ(clock->transport_position().ticks_since_start, 0);
    EXPECT_EQ(clock->transport_start(), clock->position());
}

TEST_F(MidiClock, SongPositionAndTimeSignature)
{
    const auto request = clock->make_transport_controller();
    request->start();
    // Song position counts sixteenths: 16 x 2352 = 37632 ticks, exactly one 4/4 bar.
    clock->set_song_position(16);
    EXPECT_EQ(clock->transport_position().ticks_since_start, 37632);
    EXPECT_EQ(clock->from_transport_ticks(37632), clock->position());
    // Advancing to the same position moves no time; it makes the clock work out the bar from the
    // new tick count.
    clock->advance_to(clock->position(), false);
    EXPECT_EQ(clock->transport_position().bar, 1);

    // The transport is now at 37632 + 30,000 = 67,632 ticks, which the remainder further down is
    // taken from.
    clock->advance_to(clock->position() + 30'000, false);
    EXPECT_EQ(clock->transport_position().position_in_bar, 30'000);
    clock->set_time_signature(make_time_signature(3, 4));  // 28224 ticks a bar: the next bar at once
    EXPECT_EQ(clock->transport_position().bar, 2);
    EXPECT_EQ(clock->transport_position().position_in_bar, 0);
    EXPECT_EQ(clock->transport_position().ticks_per_bar, 28224);
    clock->advance_to(clock->position(), false);  // recomputed from the ticks since the start
    EXPECT_EQ(clock->transport_position().bar, 2);
    EXPECT_EQ(clock->transport_position().position_in_bar, 67632 - 2 * 28224);

    const struct {
        std::uint8_t numerator, denominator;
        std::int64_t bar, beat;
    } signatures[] = {{6, 8, 28224, 4704}, {7, 8, 32928, 4704}, {4, 0, -1, -1}};
    // A beat is 37632 / denominator and a bar is numerator x beat: 6/8 gives 4704 and 28224. A
    // denominator of zero cannot be divided by and yields -1 for both.
    for (const auto& s : signatures) {
        clock->set_time_signature(make_time_signature(s.numerator, s.denominator));
        EXPECT_EQ(clock->transport_position().ticks_per_bar, s.bar);
        EXPECT_EQ(clock->transport_position().ticks_per_beat, s.beat);
    }
    EXPECT_THAT(observer->names(), ::testing::Contains("song position"));
}

TEST_F(MidiClock, ARunRequestGoneOffTheLoopLeavesNoEntry)
{
    auto request = clock->make_transport_controller();
    request->start();
    // The last owner goes here, so the destructor runs on a thread outside the loop and only posts
    // the withdrawal. The transport therefore runs on until poll executes that job.
    request.reset();  // this thread does not run the clock's loop
    EXPECT_TRUE(clock->transport_running());
    context.poll();
    EXPECT_FALSE(clock->transport_running());

    request = clock->make_transport_controller();
    request->start();
    boost::asio::post(context, [&request] { request.reset(); });  // on the loop: at once
    context.poll();
    EXPECT_FALSE(clock->transport_running());
}

TEST_F(MidiClock, TheTimerfdRunsEventsAtTheirTime)
{
    clock->set_tempo(120.0F);
    clock->update_position(false);
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point ran;
    const auto due = clock->position() + 1176;  // 62.5 ms
    // An earlier event cancelled: the timer is set for the due one.
    const auto early = clock->schedule_at(due - 588, [] { FAIL() << "cancelled"; });
    clock->schedule_at(due, [&ran] { ran = std::chrono::steady_clock::now(); });
    clock->cancel(early);
    // A default time_point marks an event that has not run. The two-second limit turns a lost
    // wake-up into a failure instead of a hang.
    while (ran == std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() - start < 2s) {
        context.run_one_for(100ms);
    }
    ASSERT_NE(ran, std::chrono::steady_clock::time_point{});
    // The start is read just after the position was updated, so slightly less than 62.5 ms may be
    // measured; the upper bound leaves room for a busy machine.
    EXPECT_GE(ran - start, 55ms);
    EXPECT_LT(ran - start, 1s);
    EXPECT_GE(clock->position(), due);
    EXPECT_EQ(clock->pending_events(), 0U);
    // With nothing left to run the timer is quiet: the loop sleeps instead of spinning.
    EXPECT_FALSE(armed());
    EXPECT_EQ(context.run_for(50ms), 0U);
}

TEST_F(MidiClock, AFailingEventIsLoggedOnceAndTheEventsAfterItStillRun)
{
    vq::testing::log_capture log;
    int runs = 0;
    // Both throwing events are passed by the advance to 250: the first shares its tick with a good
    // event that must still run, the second shows that a later failure adds no log line.
    clock->schedule_at(100, [] { throw std::runtime_error("full"); });
    clock->schedule_at(100, [&runs] { ++runs; });
    clock->schedule_at(200, [] { throw std::runtime_error("full"); });
    clock->schedule_at(300, [&runs] { ++runs; });
    EXPECT_NO_THROW(clock->advance_to(250, true));
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(armed());
    // An expiry at or before the due time is enough, since the timer then still wakes in time for
    // the event at 300.
    EXPECT_LE(*armed(), nanoseconds_of(300, clock->tempo())) << "the timer wakes for the next event";
    clock->advance_to(300, true);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "error: midi_clock: a scheduled event failed, later failures are not logged: full"}));
}

TEST_F(MidiClock, AFailedTimerWaitIsLoggedOnceAndACancelNotAtAll)
{
    vq::testing::log_capture log;
    // operation_aborted is what Asio hands to a cancelled wait, so it is no failure and leaves the
    // log empty.
    midi_clock_wait_probe::end_wait(*clock, boost::asio::error::operation_aborted);
    EXPECT_TRUE(log.lines().empty());
    midi_clock_wait_probe::end_wait(*clock, boost::asio::error::bad_descriptor);
    midi_clock_wait_probe::end_wait(*clock, boost::asio::error::bad_descriptor);
    const auto lines = log.lines();
    // Only the fixed beginning is compared, because the system's error text follows it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("error: midi_clock: waiting for the timer failed, the clock "
                                                        "stops: ");
                            }),
              1);
    EXPECT_EQ(lines.size(), 1U);
}

}  // namespace
}  // namespace vq::odr::renderer
