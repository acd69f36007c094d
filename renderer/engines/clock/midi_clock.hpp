#pragma once

#include "base/midi/chunk_midi_sender.hpp"
#include "base/tlsf/global_tlsf_allocator.hpp"
#include "base/util/inplace_function.hpp"
#include "engines/clock/abstact_midi_clock_observer.hpp"
#include "engines/clock/midi_timing.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/container/flat_set.hpp>
#include <boost/heap/binomial_heap.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>

// The musical time base of the MIDI thread. Turns steady-clock time into
// ticks at the current tempo, keeps a transport (bar, position in the bar,
// ticks since the start) while at least one run request holds it, runs
// callables at tick times from one absolute timerfd on the MIDI loop, and
// sends MIDI through a chunking sender, so that everything due at one moment
// leaves in one batch. Events, the heap of pending events, the run requests
// and the observers take their memory from the global TLSF pool; callables
// are stored inline (32 bytes). Always made with std::make_shared; used on
// the MIDI thread only, after construction.
namespace vq::odr::renderer {

class midi_clock_transport_controller;

class midi_clock final : public std::enable_shared_from_this<midi_clock> {
public:
    using callback = vq::inplace_function<void(), 32>;
    struct scheduled_event;
    struct later_first {
        bool operator()(const std::shared_ptr<scheduled_event>& a, const std::shared_ptr<scheduled_event>& b) const;
    };
    using event_allocator = tlsf::global_tlsf_allocator<std::shared_ptr<scheduled_event>>;
    using event_heap =
        boost::heap::binomial_heap<std::shared_ptr<scheduled_event>, boost::heap::compare<later_first>,
                                   boost::heap::allocator<event_allocator>, boost::heap::constant_time_size<true>>;
    struct scheduled_event {
        midi_timing::midi_time_point due = 0;
        callback callable;
        event_heap::handle_type node;
        bool pending = false;
    };

    // Throws std::system_error when no timerfd can be made. The timer waits
    // unarmed; the origin is now and the tempo 60 beats per minute.
    midi_clock(boost::asio::io_context& midi_context, std::shared_ptr<vq::midi_support::abstract_midi_sender> output);
    ~midi_clock();

    midi_clock(const midi_clock&) = delete;
    midi_clock& operator=(const midi_clock&) = delete;

    // Runs `callable` once the position reaches `at`. The heap holds the only
    // strong reference: the event goes once it has run or is cancelled. A
    // callable over 32 bytes throws std::length_error.
    template <class Callable>
    std::weak_ptr<scheduled_event> schedule_at(midi_timing::midi_time_point at, Callable&& callable)
    {
        return schedule(at, callback(std::forward<Callable>(callable)));
    }
    std::weak_ptr<scheduled_event> schedule_packet_at(midi_timing::midi_time_point at,
                                                      const midi::universal_packet& packet);
    // Removes the event if it is still pending; the timer then waits for the
    // first event left, and is disarmed when none is.
    void cancel(const std::weak_ptr<scheduled_event>& event);

    // Out now; during a dispatch they join its batch.
    void send_packet(const midi::universal_packet& packet);
    void send_packets(std::span<const midi::universal_packet> packets);

    // The position at the steady clock's now, without telling observers or
    // adding to the transport; with `dispatch` the due events run.
    void update_position(bool dispatch);
    void advance_to(midi_timing::midi_time_point position, bool dispatch);

    midi_timing::midi_time_point position() const { return position_; }
    const midi_timing::transport_position& transport_position() const { return transport_; }
    bool transport_running() const { return !runRequests_.empty(); }
    midi_timing::midi_time_point from_transport_ticks(std::int64_t ticks) const { return transportStart_ + ticks; }
    midi_timing::midi_time_point transport_start() const { return transportStart_; }
    std::int64_t ticks_in_50ms() const;
    float tempo() const { return tempo_; }
    std::size_t pending_events() const { return events_.size(); }
    // Steady-clock times: tick 0, and when the timer expires (none while disarmed).
    std::chrono::nanoseconds origin() const { return origin_; }
    std::optional<std::chrono::nanoseconds> armed_expiry() const { return armedFor_; }

    // The current position keeps its instant; later ones follow the new tempo.
    void set_tempo(const float& tempo);
    void set_time_signature(midi_timing::time_signature signature);
    // In sixteenth notes; bar and position in the bar follow at the next advance.
    void set_song_position(std::int16_t sixteenths);

    void add_observer(const std::shared_ptr<abstact_midi_clock_observer>& observer);
    void remove_observer(const std::shared_ptr<abstact_midi_clock_observer>& observer);

    // A new run request on this clock; std::bad_weak_ptr when the clock is
    // not owned by a std::shared_ptr.
    std::shared_ptr<midi_clock_transport_controller> make_transport_controller();

private:
    friend class midi_clock_transport_controller;
    // Lets tests end a wait with an error, which the timerfd itself never gives.
    friend struct midi_clock_wait_probe;
    struct by_address {
        bool operator()(const std::shared_ptr<abstact_midi_clock_observer>& a,
                        const std::shared_ptr<abstact_midi_clock_observer>& b) const
        {
            return std::less<>{}(a.get(), b.get());
        }
    };
    using observer_set =
        boost::container::flat_set<std::shared_ptr<abstact_midi_clock_observer>, by_address,
                                   tlsf::global_tlsf_allocator<std::shared_ptr<abstact_midi_clock_observer>>>;
    using run_request_set = std::set<const midi_clock_transport_controller*, std::less<>,
                                     tlsf::global_tlsf_allocator<const midi_clock_transport_controller*>>;

    std::weak_ptr<scheduled_event> schedule(midi_timing::midi_time_point at, callback&& callable);
    void dispatch_due_events();
    void arm(midi_timing::midi_time_point due);
    void disarm();
    void set_timer(std::chrono::nanoseconds absolute);
    void wait();
    void handle_timer(const boost::system::error_code& error);
    template <class Notification>
    void notify(Notification notification);

    // Run requests (midi_clock_transport_controller).
    void start_request(const midi_clock_transport_controller* request);
    void resume_request(const midi_clock_transport_controller* request);
    void stop_request(const midi_clock_transport_controller* request);

    const std::shared_ptr<std::atomic<std::uint8_t>> alive_;
    boost::asio::io_context& context_;
    boost::asio::posix::stream_descriptor timer_;
    std::chrono::nanoseconds origin_;
    midi_timing::midi_time_point position_ = 0;
    float tempo_ = 60.0F;
    midi_timing::transport_position transport_;
    midi_timing::midi_time_point transportStart_ = 0;
    vq::midi_support::chunk_midi_sender output_;
    event_heap events_;
    run_request_set runRequests_;
    observer_set observers_;
    std::optional<std::chrono::nanoseconds> armedFor_;
    bool waitFailed_ = false;
    bool eventFailed_ = false;
};

}  // namespace vq::odr::renderer
