/*
 * Turns MIDI real-time packets and Notation Information messages into observer calls.
 * handle_packet and handle_sysex sort what arrives; with hold_until_clock_ set, start, continue,
 * bar numbers and time signatures go into the pending fields, and handle_clock delivers them at
 * the next timing clock. The spacing of the clocks feeds a tempo that is smoothed, kept in a small
 * ring and reported as the median of that ring when the median changes. Stop is passed on at once
 * and cancels a held start or continue.
 */
#include "base/midi/midi_clock_parser.hpp"

#include "base/midi/midi_format.hpp"
#include "base/midi/notation_messages.hpp"

#include <spdlog/spdlog.h>

#include <cmath>
#include <utility>

namespace vq::midi_support {
namespace {

constexpr std::uint8_t status_song_position = 0xF2;
constexpr std::uint8_t status_timing_clock = 0xF8;
constexpr std::uint8_t status_start = 0xFA;
constexpr std::uint8_t status_continue = 0xFB;
constexpr std::uint8_t status_stop = 0xFC;

// Longer gaps between timing clocks start the estimate afresh.
constexpr std::chrono::nanoseconds longest_clock_interval{2'500'000'000};

// 24 timing clocks per quarter note: beats per minute = 60 s / (24 × interval).
constexpr double microseconds_per_minute_per_clock = 60'000'000.0 / 24.0;

// Whole microseconds, rounded to nearest, ties to even.
std::int64_t round_to_microseconds(std::chrono::nanoseconds interval)
{
    // The remainder decides the rounding: 20,833,500 ns gives 20,833 with rest 500, and since
    // 20,833 is odd it becomes 20,834; 20,834,500 ns stays at 20,834.
    const std::int64_t ns = interval.count();
    std::int64_t us = ns / 1000;
    const std::int64_t rest = ns % 1000;
    if (rest > 500 || (rest == 500 && (us & 1) != 0))
        ++us;
    return us;
}

// Joins two 7-bit groups, low one first, into a 14-bit two's complement number. The bytes 0x7F
// 0x7F give 16383; bit 13 is set, so 16384 is subtracted and the result is -1, a count-in bar.
bar_number decode_bar_number(std::uint8_t low, std::uint8_t high)
{
    int value = (low & 0x7F) | (high & 0x7F) << 7;
    if (value & 0x2000)
        value -= 0x4000;
    // Both end values must be picked out before the sign test below, which would take -8192 for a
    // count-in and 8191 for a bar.
    if (value == -8192)
        return {0, bar_number_kind::not_running};
    if (value == 8191)
        return {0, bar_number_kind::unknown};
    return {static_cast<std::int16_t>(value), value > 0 ? bar_number_kind::bar : bar_number_kind::count_in};
}

}  // namespace

midi_clock_parser::midi_clock_parser(std::shared_ptr<observer> observer) : observer_(std::move(observer)) {}

void midi_clock_parser::handle_packet(const midi::universal_packet& packet)
{
    if (packet.message_type() != midi::message_type_system)
        return;
    const std::uint32_t w0 = packet.words[0];
    switch (packet.status()) {
    case status_song_position:
        // The first data byte holds the low seven bits: word 0x10F21002 gives 2 × 128 + 16 = 272.
        if (hold_until_clock_)
            observer_->on_song_position(static_cast<std::uint16_t>((w0 & 0x7F) << 7 | ((w0 >> 8) & 0x7F)));
        break;
    case status_timing_clock:
        handle_clock(std::chrono::steady_clock::now());
        break;
    case status_start:
        if (hold_until_clock_)
            pending_transport_ |= pending_start;
        else
            observer_->on_start();
        break;
    case status_continue:
        if (hold_until_clock_)
            pending_transport_ |= pending_continue;
        else
            observer_->on_continue();
        break;
    case status_stop:
        handle_stop();
        break;
    default:
        break;
    }
}

// The order of the calls matters to the observer: tempo, time signature, bar number, start,
// continue and last the clock itself, so that a held start comes with its bar and metre already
// known. Values held earlier are delivered here even if holding has been switched off since.
void midi_clock_parser::handle_clock(std::chrono::steady_clock::time_point now)
{
    // The new time is stored whichever branch follows, so a pause is measured once and the next
    // interval starts from this clock.
    const auto interval = now - std::exchange(last_clock_, now);
    if (interval > longest_clock_interval) {
        // After a pause the next usable interval seeds the estimate alone. reported_tempo_ is
        // kept, so the observer hears nothing if the tempo comes back unchanged.
        smoothed_tempo_ = -1.0f;
        recent_read_ = recent_write_ = recent_count_ = 0;
    } else {
        estimate_tempo(interval);
    }

    if (pending_time_signature_) {
        // Each pending value is cleared before its callback runs, so it is delivered once even if
        // the observer calls back into the parser.
        const time_signature signature = *std::exchange(pending_time_signature_, std::nullopt);
        observer_->on_time_signature(signature, pending_time_signature_immediate_);
    }
    if (pending_bar_number_)
        observer_->on_bar_number(*std::exchange(pending_bar_number_, std::nullopt));
    if (pending_transport_ & pending_start) {
        pending_transport_ &= ~pending_start;
        observer_->on_start();
    }
    if (pending_transport_ & pending_continue) {
        pending_transport_ &= ~pending_continue;
        observer_->on_continue();
    }
    observer_->on_clock();
}

void midi_clock_parser::estimate_tempo(std::chrono::nanoseconds interval)
{
    const std::int64_t microseconds = round_to_microseconds(interval);
    // Two clocks within the same microsecond say nothing about the tempo.
    if (microseconds <= 0)
        return;
    // At 20,833 µs between clocks this is 2,500,000 / 20,833, about 120.002.
    const auto tempo = static_cast<float>(microseconds_per_minute_per_clock / static_cast<double>(microseconds));
    // -1 marks the absence of an estimate; averaging with it would pull the first tempo far down.
    const float x = smoothed_tempo_ == -1.0f ? tempo : (smoothed_tempo_ + tempo) / 2.0f;
    // Rounding to steps of 1/256 hides jitter below that step: 120.002 becomes exactly 120. It
    // also makes the exact float comparison below meaningful.
    smoothed_tempo_ = std::roundf(x * 256.0f) / 256.0f;
    remember_tempo(smoothed_tempo_);

    const float median = median_tempo();
    if (median != reported_tempo_) {
        reported_tempo_ = median;
        observer_->on_tempo(median);
    }
}

void midi_clock_parser::remember_tempo(float tempo)
{
    // While the ring fills, the read index stays at 0. Once five values are held, the write index
    // has caught up with it, and both move on together so that reading starts at the oldest
    // remaining value.
    recent_tempi_[recent_write_] = tempo;
    recent_write_ = (recent_write_ + 1) % tempo_history;
    if (recent_count_ < tempo_history)
        ++recent_count_;
    else
        recent_read_ = (recent_read_ + 1) % tempo_history;
}

// Needs at least one remembered tempo, which estimate_tempo ensures by calling remember_tempo
// first. With an even count the upper of the two middle values is taken: 119 and 120 give 120.
float midi_clock_parser::median_tempo() const
{
    // Insertion sort of at most five values.
    std::array<float, tempo_history> sorted{};
    for (std::size_t i = 0; i < recent_count_; ++i) {
        const float value = recent_tempi_[(recent_read_ + i) % tempo_history];
        std::size_t place = i;
        for (; place > 0 && sorted[place - 1] > value; --place)
            sorted[place] = sorted[place - 1];
        sorted[place] = value;
    }
    return sorted[recent_count_ / 2];
}

void midi_clock_parser::handle_stop()
{
    // Stop does not wait for a clock, even while holding. Dropping the held start and continue
    // keeps the next clock from restarting a stopped sequence; a held bar number or time signature
    // stays.
    observer_->on_stop();
    pending_transport_ &= ~(pending_start | pending_continue);
}

void midi_clock_parser::handle_sysex(const midi::sysex7& message)
{
    const auto& data = message.data;
    // The size test must come first, since data[1] and data[2] are read right after it. The device
    // byte data[0] is not compared, so messages to any device are accepted.
    if (message.manufacturer != midi::universal_real_time || data.size() < 3 || data[1] != notation_information)
        return;
    switch (data[2]) {
    case notation_bar_number:
        handle_bar_number(message);
        break;
    case notation_time_signature_now:
    case notation_time_signature_next_bar:
        handle_time_signature(message);
        break;
    default:
        break;
    }
}

void midi_clock_parser::handle_bar_number(const midi::sysex7& message)
{
    if (message.data.size() != 5) {
        spdlog::error("handle_sysex: cannot parse bar number message: {}", message);
        return;
    }
    const bar_number bar = decode_bar_number(message.data[3], message.data[4]);
    if (hold_until_clock_)
        pending_bar_number_ = bar;
    else
        observer_->on_bar_number(bar);
}

void midi_clock_parser::handle_time_signature(const midi::sysex7& message)
{
    const auto& data = message.data;
    if (data.size() < 8) {
        spdlog::error("handle_sysex: cannot parse time signature message: {}", message);
        return;
    }
    // The low four bits count the bytes that follow. Four are needed for one signature; with more,
    // only the first four are used.
    const unsigned length = data[3] & 0x0F;
    if (length < 4) {
        spdlog::error("handle_sysex: signature message has incorrect number of bytes: {}", message);
        return;
    }
    if (length > 4)
        spdlog::warn("handle_sysex: ignoring compound time signatures: {}", message);

    const time_signature signature{data[4], data[5], data[6], data[7]};
    const bool immediate = data[2] == notation_time_signature_now;
    if (hold_until_clock_) {
        // A later signature replaces one still waiting, together with its flag, so the next clock
        // delivers just the latest.
        pending_time_signature_ = signature;
        pending_time_signature_immediate_ = immediate;
    } else {
        observer_->on_time_signature(signature, immediate);
    }
}

}  // namespace vq::midi_support
