#pragma once

#include "base/asio/eventfd_event.hpp"
#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"
#include "engines/queue/abstract_midi_handler.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <variant>

// Carries MIDI from one producer thread to one consumer thread without locks:
// a ring of 4097 slots (at most 4096 entries waiting) inside the object, and
// an eventfd that wakes the consumer's event loop, where every wake-up hands
// all waiting entries to the consumer in posting order, consecutive packets
// as one span.
//
// A full ring never drops anything: the producer pauses 1 ms and tries again
// until the consumer has made room, logging "midi_event_queue:post -
// m_queue.push failed, backing off" at most once a second. Never post from
// the consumer's own thread: it would wait for itself.
namespace vq::odr::renderer {

struct sysex_event {
    std::uint8_t group = 0;
    midi::sysex7 message;
};

using midi_event = std::variant<midi::universal_packet, sysex_event>;

class alignas(64) midi_event_queue {
public:
    static constexpr std::uint32_t capacity = 4096;
    static constexpr std::chrono::milliseconds backoff_pause{1};
    static constexpr std::chrono::seconds backoff_log_interval{1};

    // The wake-up is bound to the consumer's loop; throws std::system_error
    // when no eventfd can be had.
    explicit midi_event_queue(boost::asio::io_context& consumer_loop);
    // Entries still waiting are destroyed without being delivered. The
    // consumer's loop must not be running.
    ~midi_event_queue();

    midi_event_queue(const midi_event_queue&) = delete;
    midi_event_queue& operator=(const midi_event_queue&) = delete;

    // Replaces the consumer, releasing the previous one.
    void set_consumer(std::shared_ptr<abstract_midi_handler> consumer);
    // Run by the producer at every pause of a full ring, before it sleeps.
    // A thread that produces into this queue and consumes another queue
    // whose producer may be waiting for it drains that queue here, so that
    // the two threads never wait for each other. Set before posting starts.
    void set_backoff_relief(std::function<void()> relief);

    // Starts waiting for wake-ups on the consumer's loop (queued there).
    // Requires a consumer. Any thread.
    void start();

    // Producer thread; each returns once all its entries are in the ring.
    void post(const midi::universal_packet& packet);
    void post_packets(std::span<const midi::universal_packet> packets);
    void post_sysex(std::uint8_t group, midi::sysex7&& message);

    // Hands every entry waiting now to the consumer. Consumer thread; a call
    // from inside a delivery of this queue does nothing.
    void drain();

private:
    using slot_array = std::array<midi_event, capacity + 1>;

    static std::uint32_t next(std::uint32_t index) { return index == capacity ? 0 : index + 1; }
    std::uint32_t free_slots() const;
    void post_event(midi_event&& event);
    void wake_consumer();
    void back_off();
    void wait();
    void handle_wake_up(const boost::system::error_code& error);

    alignas(64) std::atomic<std::uint32_t> write_{0};
    alignas(64) std::atomic<std::uint32_t> read_{0};
    // Producer side.
    alignas(64) std::function<void()> backoff_relief_;
    std::optional<std::chrono::steady_clock::time_point> last_backoff_log_;
    // Consumer side.
    alignas(64) std::shared_ptr<abstract_midi_handler> consumer_;
    std::uint64_t wake_up_count_ = 0;
    bool draining_ = false;
    vq::asio::eventfd_event wake_up_;
    slot_array slots_;
};

}  // namespace vq::odr::renderer
