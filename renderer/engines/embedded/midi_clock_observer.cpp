#include "engines/embedded/midi_clock_observer.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vq::odr::renderer {
namespace {

// The tempo range the clock takes, as for the host's tempo.
constexpr float lowest_tempo = 1.0F;
constexpr float highest_tempo = 999.0F;

}  // namespace

midi_clock_observer::midi_clock_observer(std::shared_ptr<midi_clock> clock)
    : clock_(clock.get()), owner_(std::move(clock)), runRequest_(owner_->make_transport_controller())
{
}

void midi_clock_observer::on_tempo(float tempo)
{
    // An estimate of 0 or less, or not finite, would break the tick conversions.
    if (!std::isfinite(tempo) || tempo <= 0.0F) {
        return;
    }
    clock_->set_tempo(std::clamp(tempo, lowest_tempo, highest_tempo));
}

void midi_clock_observer::on_time_signature(const vq::midi_support::time_signature& signature, bool immediate)
{
    if (!immediate) {
        spdlog::error("deferred time signature changes should only take effect after the next bar marker ");
    }
    // The message gives the note value as a power of two.
    if (signature.numerator == 0 || signature.denominator > 7) {
        spdlog::warn("midi_clock_observer: time signature {}/2^{} refused, the clock keeps its own",
                     signature.numerator, signature.denominator);
        return;
    }
    const auto note_value = static_cast<std::uint8_t>(1U << signature.denominator);
    clock_->set_time_signature(midi_timing::make_time_signature(signature.numerator, note_value));
}

void midi_clock_observer::on_song_position(std::uint16_t position)
{
    clock_->set_song_position(static_cast<std::int16_t>(position & 0x3FFF));
}

}  // namespace vq::odr::renderer
