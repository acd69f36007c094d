#include "engines/clock/midi_clock_sender.hpp"

#include "base/midi/sysex7_packet_writer.hpp"
#include "base/midi/universal_packet.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace vq::odr::renderer {
namespace {

using midi_timing::ticks_per_clock;

// The transport tick of the 392-tick boundary at or before the position,
// counted from the bar line.
std::int64_t clock_boundary(const midi_timing::transport_position& position)
{
    return (position.position_in_bar / ticks_per_clock) * ticks_per_clock - position.position_in_bar +
           position.ticks_since_start;
}

// The first 392-tick boundary after `tick` (ticks since start) on a grid that
// starts again at every bar line of `bar_length` ticks.
std::int64_t next_boundary_after(std::int64_t tick, std::int64_t bar_length)
{
    const std::int64_t bar_start = tick / bar_length * bar_length;
    const std::int64_t next = (tick - bar_start) / ticks_per_clock * ticks_per_clock + ticks_per_clock;
    return next < bar_length ? bar_start + next : bar_start + bar_length;
}

midi::universal_packet timing_clock_packet(std::uint8_t group)
{
    return midi::system_packet(group, 0xF8);
}

// Universal Real Time, all call, notation information, bar number: a signed
// 14-bit bar, low 7 bits first; bars past 8191 are sent as 8191.
midi::universal_packet bar_marker_packet(std::uint8_t group, std::int32_t bar)
{
    const auto capped = static_cast<std::int16_t>(std::min(bar, 8191));
    const auto bits = static_cast<std::uint16_t>(capped) & 0x3FFFu;
    return {{midi::sysex7_header(group, midi::sysex7_status::complete) | 0x00067F7Fu,
             0x03010000u | ((bits & 0x7Fu) << 8) | (bits >> 7), 0, 0}};
}

}  // namespace

midi_clock_sender::midi_clock_sender(std::shared_ptr<midi_clock> clock) : clock_(std::move(clock)) {}

void midi_clock_sender::schedule_next_clock_tick(const midi_timing::transport_position& position)
{
    const auto at = clock_->transport_start() + position.ticks_since_start +
                    (position.position_in_bar / ticks_per_clock + 1) * ticks_per_clock - position.position_in_bar;
    pendingTick_ = clock_->schedule_at(at, [this] {});
}

void midi_clock_sender::transport_position_changed(const midi_timing::transport_position& position)
{
    if (!sendClock_) {
        return;
    }
    if (hasLastTick_) {
        const auto boundary = clock_boundary(position);
        if (lastTick_ < boundary) {
            send_clocks_up_to(boundary, position);
        }
    }
    schedule_next_clock_tick(position);
}

// A wake later than a step sends the clocks of the steps it missed too, each
// with the Bar Marker of a bar it begins, so that a receiver counting clocks
// stays in step. A gap of more than a quarter note is a jump of the position
// (or a stall no receiver follows anyway): it sends the one clock of the
// boundary reached, as does a bar without a length.
void midi_clock_sender::send_clocks_up_to(std::int64_t boundary, const midi_timing::transport_position& position)
{
    std::array<midi::universal_packet, 2 * max_clocks_a_wake> packets;
    std::size_t count = 0;
    const auto add_clock = [&](std::int32_t bar) {
        if (bar != lastBar_) {
            packets[count++] = bar_marker_packet(group_, bar);
            lastBar_ = bar;
        }
        packets[count++] = timing_clock_packet(group_);
    };
    const std::int64_t bar_length = position.ticks_per_bar;
    std::size_t missed = 0;
    std::array<std::int64_t, max_clocks_a_wake - 1> missed_ticks;
    if (bar_length > 0) {
        for (std::int64_t tick = next_boundary_after(lastTick_, bar_length); tick < boundary;
             tick = next_boundary_after(tick, bar_length)) {
            if (missed == missed_ticks.size()) {
                missed = 0;
                break;
            }
            missed_ticks[missed++] = tick;
        }
    }
    for (std::size_t i = 0; i < missed; ++i) {
        add_clock(static_cast<std::int32_t>(missed_ticks[i] / bar_length));
    }
    add_clock(position.bar);
    clock_->send_packets(std::span(packets.data(), count));
    lastTick_ = boundary;
}

void midi_clock_sender::transport_started(const midi_timing::transport_position& position)
{
    std::array<midi::universal_packet, 1> packets;
    std::size_t count = 0;
    if (sendClock_) {
        lastTick_ = clock_boundary(position);
        hasLastTick_ = true;
        lastBar_ = position.bar;
        packets[count++] = timing_clock_packet(group_);
    }
    clock_->send_packets(std::span(packets.data(), count));
    if (sendClock_) {
        schedule_next_clock_tick(position);
    }
}

void midi_clock_sender::transport_continued(const midi_timing::transport_position& position)
{
    transport_started(position);
}

}  // namespace vq::odr::renderer
