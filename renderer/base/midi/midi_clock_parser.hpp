#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace vq::midi_support {

enum class bar_number_kind : std::uint8_t {
    not_running = 0,  // the message carried -8192
    unknown = 1,      // running at an unknown bar (8191)
    count_in = 2,     // -8191 to 0
    bar = 3,          // 1 to 8190
};

struct bar_number {
    std::int16_t value = 0;  // set for count_in and bar only
    bar_number_kind kind = bar_number_kind::not_running;

    friend bool operator==(const bar_number&, const bar_number&) = default;
};

// The four bytes of a time-signature message, in message order.
struct time_signature {
    std::uint8_t numerator = 0;
    std::uint8_t denominator = 0;  // as a negative power of two
    std::uint8_t clocks_per_click = 0;
    std::uint8_t thirty_seconds_per_quarter = 0;

    friend bool operator==(const time_signature&, const time_signature&) = default;
};

// Follows a MIDI clock from outside: turns system real-time and song-position
// packets into transport events, estimates the tempo (in beats per minute) from
// the spacing of the timing clocks, and decodes the bar-number and
// time-signature Notation Information messages. Used on one thread, which is
// where the observer is called; allocates nothing after construction.
class midi_clock_parser {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void on_start() = 0;
        virtual void on_stop() = 0;
        virtual void on_continue() = 0;
        // Every timing clock, after everything else it brings.
        virtual void on_clock() = 0;
        // The estimated tempo changed.
        virtual void on_tempo(float tempo) = 0;
        virtual void on_bar_number(const bar_number& bar) = 0;
        // `immediate` is true for a change that takes effect at once, false for
        // one that waits for the next bar.
        virtual void on_time_signature(const time_signature& signature, bool immediate) = 0;
        // The 14-bit song position pointer.
        virtual void on_song_position(std::uint16_t position) = 0;
    };

    explicit midi_clock_parser(std::shared_ptr<observer> observer);

    // While set, start, continue, bar numbers and time signatures wait for the
    // next timing clock, and song positions are passed on.
    bool hold_until_clock() const { return hold_until_clock_; }
    void set_hold_until_clock(bool hold) { hold_until_clock_ = hold; }

    // Looks at system packets (message type 1) only.
    void handle_packet(const midi::universal_packet& packet);
    // Looks at Notation Information messages only.
    void handle_sysex(const midi::sysex7& message);

    // A timing clock received at `now`.
    void handle_clock(std::chrono::steady_clock::time_point now);
    void handle_stop();

private:
    void estimate_tempo(std::chrono::nanoseconds interval);
    void remember_tempo(float tempo);
    float median_tempo() const;
    void handle_bar_number(const midi::sysex7& message);
    void handle_time_signature(const midi::sysex7& message);

    static constexpr std::uint32_t pending_start = 1u << 0;
    static constexpr std::uint32_t pending_continue = 1u << 1;
    static constexpr std::size_t tempo_history = 5;

    bool hold_until_clock_ = false;
    std::uint32_t pending_transport_ = 0;
    std::optional<bar_number> pending_bar_number_;
    std::optional<time_signature> pending_time_signature_;
    bool pending_time_signature_immediate_ = false;
    std::chrono::steady_clock::time_point last_clock_{};
    float smoothed_tempo_ = -1.0f;
    float reported_tempo_ = -1.0f;
    // The last smoothed tempi; when full a new one overwrites the oldest.
    std::array<float, tempo_history> recent_tempi_{};
    std::size_t recent_read_ = 0;
    std::size_t recent_write_ = 0;
    std::size_t recent_count_ = 0;
    std::shared_ptr<observer> observer_;
};

}  // namespace vq::midi_support
