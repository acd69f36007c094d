/*
 * Runs callables at tick times and keeps the transport, driven by one timerfd on the MIDI loop.
 * The wait on the timer ends in handle_timer, which advances the position, tells the observers,
 * dispatches the due events, sets the timer for the next one and waits again. Ticks and steady
 * time are converted through origin_, the instant of tick 0, and tempo_, so a tempo change has to
 * move both. armedFor_ records the expiry last set, which lets arm skip needless system calls;
 * whatever sets or disarms the timer must keep it in step.
 */
#include "engines/clock/midi_clock.hpp"

#include "engines/clock/midi_clock_transport_controller.hpp"

#include <spdlog/spdlog.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

namespace vq::odr::renderer {
namespace {

using namespace midi_timing;

std::chrono::nanoseconds steady_now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

int make_timerfd()
{
    // This must be the clock that steady_now reads: on Linux steady_clock runs on CLOCK_MONOTONIC,
    // so origin_ plus a tick's nanoseconds can go to the kernel as an absolute time.
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, 0);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "midi_clock: timerfd_create");
    }
    return fd;
}

// Takes the descriptor, closing it when the loop refuses it.
int assigned(boost::asio::posix::stream_descriptor& descriptor, int fd)
{
    try {
        descriptor.assign(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

}  // namespace

bool midi_clock::later_first::operator()(const std::shared_ptr<scheduled_event>& a,
                                         const std::shared_ptr<scheduled_event>& b) const
{
    // The heap keeps its greatest element on top, so the comparison is reversed: of events due at
    // 100 and 50, the one at 50 comes out first. Events due at the same tick have no guaranteed
    // order.
    return a->due > b->due;
}

midi_clock::midi_clock(boost::asio::io_context& midi_context,
                       std::shared_ptr<vq::midi_support::abstract_midi_sender> output)
    : alive_(std::make_shared<std::atomic<std::uint8_t>>(0)),
      context_(midi_context),
      timer_(midi_context),
      origin_(steady_now()),
      output_(std::move(output))
{
    alive_->exchange(1);
    assigned(timer_, make_timerfd());
    // Nothing is scheduled yet, and an unarmed timerfd is not readable, so this wait sleeps until
    // an event sets the timer.
    wait();
}

midi_clock::~midi_clock()
{
    observers_.clear();
    runRequests_.clear();
    events_.clear();
    // Closing the descriptor ends the pending wait, but its handler runs later from the loop, when
    // the clock is gone. The handler holds its own reference to this flag and returns on 0 before
    // it touches the clock.
    alive_->store(0);
    boost::system::error_code ignored;
    timer_.close(ignored);
}

std::weak_ptr<midi_clock::scheduled_event> midi_clock::schedule(midi_time_point at, callback&& callable)
{
    // The timer is set again only when the new event comes first.
    const bool first = events_.empty() || events_.top()->due >= at;
    auto event = std::allocate_shared<scheduled_event>(tlsf::global_tlsf_allocator<scheduled_event>());
    // Set before the push, because the heap orders by it; it must not change while the event is in
    // the heap.
    event->due = at;
    event->callable = std::move(callable);
    // The handle lets cancel erase the event from anywhere in the heap, not just from the top.
    event->node = events_.push(event);
    event->pending = true;
    if (first) {
        arm(at);
    }
    return event;
}

std::weak_ptr<midi_clock::scheduled_event> midi_clock::schedule_packet_at(midi_time_point at,
                                                                          const midi::universal_packet& packet)
{
    // The packet is captured by value, since the caller's may be gone when the event runs. The
    // whole capture has to fit the callback's 32 bytes.
    return schedule_at(at, [this, packet] { send_packet(packet); });
}

void midi_clock::cancel(const std::weak_ptr<scheduled_event>& handle)
{
    const auto event = handle.lock();
    // An event that is running can still be locked, because the dispatch holds it, but its node
    // has left the heap. Checking pending keeps the stale handle from being erased, so a callable
    // may cancel its own event without effect.
    if (!event || !event->pending) {
        return;
    }
    events_.erase(event->node);
    event->pending = false;
    // With nothing left the timer is disarmed, so that the loop does not wake
    // for nothing; when the first event went, it waits for the next.
    if (events_.empty()) {
        disarm();
    } else if (event->due < events_.top()->due) {
        // Goes past arm, which would keep the earlier expiry: when the event at 100 is cancelled
        // and the next is due at 300, the timer has to move later.
        set_timer(origin_ + nanoseconds_of(events_.top()->due, tempo_));
    }
}

void midi_clock::send_packet(const midi::universal_packet& packet)
{
    output_.send_universal_packet(packet);
}

void midi_clock::send_packets(std::span<const midi::universal_packet> packets)
{
    output_.send_universal_packets(packets);
}

void midi_clock::update_position(bool dispatch)
{
    // The next advance_to measures its step from the position set here.
    position_ = ticks_of(steady_now() - origin_, tempo_);
    if (dispatch) {
        dispatch_due_events();
    }
}

void midi_clock::advance_to(midi_time_point position, bool dispatch)
{
    if (transport_running()) {
        // Uses the old position_, so position_ may be overwritten only after this block.
        transport_.ticks_since_start += position - position_;
        if (transport_.ticks_per_bar != 0) {
            // Both values are derived from the total, so they cannot drift apart: with 1000 ticks
            // a bar, tick 2500 is bar 2, position 500. A length of 0, as a numerator of 0 gives,
            // must not reach the division.
            transport_.bar = static_cast<std::int32_t>(transport_.ticks_since_start / transport_.ticks_per_bar);
            transport_.position_in_bar = transport_.ticks_since_start % transport_.ticks_per_bar;
        } else {
            transport_.bar = 0;
            transport_.position_in_bar = 0;
        }
        notify([this](abstact_midi_clock_observer& observer) { observer.transport_position_changed(transport_); });
    }
    position_ = position;
    notify([this](abstact_midi_clock_observer& observer) { observer.time_point_changed(position_); });
    // The observers have been told by now, so an event they scheduled at or before this position
    // still runs in this pass.
    if (dispatch) {
        dispatch_due_events();
    }
}

void midi_clock::dispatch_due_events()
{
    {
        // The inner block ends the batch before the timer is set.
        const vq::midi_support::chunk_midi_sender::scoped_chunking batch(output_);
        // The top is read again each time round, so a callable may schedule more events. One due
        // no later than position_ runs in this same loop, so a repeating event must move its due
        // tick forward or the loop does not end.
        while (!events_.empty() && events_.top()->due <= position_) {
            // A copy, not a reference: pop drops the heap's strong reference, and the event has to
            // live until its callable returns.
            const std::shared_ptr<scheduled_event> event = events_.top();
            events_.pop();
            event->pending = false;
            try {
                event->callable();
            } catch (const std::exception& e) {
                // The events after it still run and the timer stays set; a
                // failing step would fail at every step, so only the first is logged.
                if (!std::exchange(eventFailed_, true)) {
                    spdlog::error("midi_clock: a scheduled event failed, later failures are not logged: {}",
                                  e.what());
                }
            }
        }
    }
    if (!events_.empty()) {
        arm(events_.top()->due);
    }
}

std::int64_t midi_clock::ticks_in_50ms() const
{
    // 5e7 nanoseconds are 50 ms. The result grows with the tempo: twice the beats per minute give
    // twice the ticks.
    return round_to_64(tempo_ * 5e7F * ticks_per_nanosecond_and_bpm);
}

void midi_clock::arm(midi_time_point due)
{
    // A timer set for no later stays: its wake sets it for the next event.
    // Each setting is a system call, and a step sets many events at once.
    const std::chrono::nanoseconds absolute = origin_ + nanoseconds_of(due, tempo_);
    if (armedFor_ && *armedFor_ <= absolute) {
        return;
    }
    set_timer(absolute);
}

void midi_clock::disarm()
{
    // An all-zero value disarms a timerfd and also clears an expiry not yet read, so the
    // descriptor stops being readable.
    const itimerspec none{};
    ::timerfd_settime(timer_.native_handle(), 0, &none, nullptr);
    // Without this, arm would take the old expiry as still set and skip the next event.
    armedFor_.reset();
}

void midi_clock::set_timer(std::chrono::nanoseconds absolute)
{
    // The interval stays zero, so the timer fires once for each setting.
    itimerspec value{};
    auto seconds = absolute.count() / 1'000'000'000;
    auto rest = absolute.count() % 1'000'000'000;
    // Division truncates towards zero, while tv_nsec must lie between 0 and 999,999,999. For
    // -1,500,000,000 the division gives -1 and -500,000,000, which become -2 seconds and
    // 500,000,000 nanoseconds.
    if (rest < 0) {
        rest += 1'000'000'000;
        --seconds;
    }
    value.it_value.tv_sec = static_cast<time_t>(seconds);
    value.it_value.tv_nsec = static_cast<long>(rest);
    ::timerfd_settime(timer_.native_handle(), TFD_TIMER_ABSTIME, &value, nullptr);
    armedFor_ = absolute;
}

void midi_clock::wait()
{
    // Waits for one expiry and reads nothing from the descriptor, so handle_timer has to set or
    // disarm the timer and then call wait again.
    timer_.async_wait(boost::asio::posix::stream_descriptor::wait_read,
                      [this, alive = alive_](const boost::system::error_code& error) {
                          if (alive->load() == 0) {
                              return;
                          }
                          handle_timer(error);
                      });
}

void midi_clock::handle_timer(const boost::system::error_code& error)
{
    if (error == boost::asio::error::operation_aborted) {
        return;
    }
    // The timer has expired; it stays readable until it is set again, so
    // with nothing left to run it is disarmed, or the loop would spin on it.
    armedFor_.reset();
    // Takes the time now instead of the time the timer was set for, so a late wake runs everything
    // that has fallen due meanwhile. armedFor_ has to be empty before this call, or arm would see
    // the past expiry as early enough and leave the timer alone.
    advance_to(ticks_of(steady_now() - origin_, tempo_), true);
    if (!armedFor_) {
        disarm();
    }
    if (!error) {
        // Waits again only after a success, as a wait that keeps failing would otherwise keep the
        // loop busy.
        wait();
    } else if (!std::exchange(waitFailed_, true)) {
        spdlog::error("midi_clock: waiting for the timer failed, the clock stops: {}", error.message());
    }
}

void midi_clock::set_tempo(const float& tempo)
{
    if (tempo == tempo_) {
        return;
    }
    const float x = static_cast<float>(position_) * nanoseconds_per_tick_times_bpm;
    // Each quotient is the time from tick 0 to the current position, at the old and at the new
    // tempo. If the position lies 4 s after the origin at 60, it lies 2 s after it at 120, so the
    // origin moves 2 s later and the position keeps its instant.
    origin_ += std::chrono::nanoseconds(round_to_64(x / tempo_) - round_to_64(x / tempo));
    tempo_ = tempo;
    if (transport_running() && !events_.empty()) {
        // Set directly, because a slower tempo makes the event due later and arm never postpones
        // an expiry.
        set_timer(origin_ + nanoseconds_of(events_.top()->due, tempo_));
    }
}

void midi_clock::set_time_signature(time_signature signature)
{
    // The numerator is the low byte and the denominator the next one: 0x0403 is 3/4.
    transport_.numerator = static_cast<std::uint8_t>(signature & 0xFF);
    transport_.denominator = static_cast<std::uint8_t>(signature >> 8);
    if (transport_.denominator != 0) {
        // Multiplies before dividing, so that a fraction is lost at most once, in the whole bar.
        transport_.ticks_per_bar = transport_.numerator * ticks_per_whole / transport_.denominator;
        transport_.ticks_per_beat = ticks_per_whole / transport_.denominator;
    } else {
        transport_.ticks_per_bar = -1;
        transport_.ticks_per_beat = -1;
    }
    if (transport_.ticks_per_bar < transport_.position_in_bar) {
        transport_.bar += 1;
        transport_.position_in_bar = 0;
    }
    notify([this](abstact_midi_clock_observer& observer) { observer.time_signature_changed(transport_); });
}

void midi_clock::set_song_position(std::int16_t sixteenths)
{
    const std::int64_t ticks = std::int64_t{sixteenths} * ticks_per_sixteenth;
    // Tick 0 of the transport moves back by what the position moved on, so
    // that the transport start plus the ticks since the start stays now.
    transportStart_ -= ticks - transport_.ticks_since_start;
    // Follows the shift above, which needs the old count. With the start at 5000 and 1000 ticks
    // gone, now is 6000; moving to tick 400 puts the start at 5600, and the sum is still 6000.
    transport_.ticks_since_start = ticks;
    notify([this](abstact_midi_clock_observer& observer) { observer.song_position_changed(transport_); });
}

void midi_clock::add_observer(const std::shared_ptr<abstact_midi_clock_observer>& observer)
{
    // The set is ordered by address, so adding an observer twice has no effect, and notifications
    // do not follow the order of adding.
    observers_.insert(observer);
}

void midi_clock::remove_observer(const std::shared_ptr<abstact_midi_clock_observer>& observer)
{
    observers_.erase(observer);
}

std::shared_ptr<midi_clock_transport_controller> midi_clock::make_transport_controller()
{
    // The controller gets a weak reference, so a run request does not keep the clock alive.
    return std::make_shared<midi_clock_transport_controller>(midi_clock_transport_controller::made_by_clock{},
                                                             std::weak_ptr<midi_clock>(shared_from_this()));
}

template <class Notification>
void midi_clock::notify(Notification notification)
{
    // An observer may add or remove observers: go by index and hold the one called.
    for (std::size_t i = 0; i < observers_.size(); ++i) {
        // The copy keeps the observer alive even if it removes itself during the call, and stays
        // valid when the set moves its elements.
        const std::shared_ptr<abstact_midi_clock_observer> observer = *observers_.nth(i);
        notification(*observer);
    }
}

void midi_clock::start_request(const midi_clock_transport_controller* request)
{
    const bool was_stopped = runRequests_.empty();
    // Brings the position up to now, as the last wake may be long past; the transport then starts
    // at the moment of the request. No events run here.
    update_position(false);
    // Inserted before the notification, so observers already see the transport running. A request
    // that joins others leaves bar and ticks alone.
    runRequests_.insert(request);
    if (was_stopped) {
        transport_.bar = 0;
        transportStart_ = position_;
        transport_.position_in_bar = 0;
        transport_.ticks_since_start = 0;
        notify([this](abstact_midi_clock_observer& observer) { observer.transport_started(transport_); });
    }
}

void midi_clock::resume_request(const midi_clock_transport_controller* request)
{
    // Unlike a start, this keeps bar and ticks, and observers are told even if another request
    // already holds the transport.
    runRequests_.insert(request);
    notify([this](abstact_midi_clock_observer& observer) { observer.transport_continued(transport_); });
}

void midi_clock::stop_request(const midi_clock_transport_controller* request)
{
    // Erasing comes first, so the emptiness test sees the set without this request. A request that
    // is not in the set erases nothing, so a second stop stays silent.
    if (runRequests_.erase(request) != 0 && runRequests_.empty()) {
        notify([this](abstact_midi_clock_observer& observer) { observer.transport_stopped(transport_); });
    }
}

}  // namespace vq::odr::renderer
