#pragma once

#include <boost/circular_buffer.hpp>

#include <cstdint>
#include <functional>
#include <optional>

// The tempo page's arithmetic: encoder steps of the play-assist tempo and the
// tempo measured from tapping. Event thread.
namespace vq::odr::renderer::pmx {

inline constexpr float lowest_tempo = 1.0F;
inline constexpr float highest_tempo = 999.0F;
// Tapping measures no tempo below this.
inline constexpr float lowest_tapped_tempo = 20.0F;

// The tempo after `steps` encoder detents (positive: faster): whole beats per
// minute, the first coarse step snapping a fractional tempo to the whole
// number in the step's direction; hundredths when `fine` (Shift held).
// Within lowest_tempo and highest_tempo.
float stepped_tempo(float tempo, std::int32_t steps, bool fine);

// The tempo of the last five taps. A pause of more than 3 s starts a new
// measurement.
class tap_tempo {
public:
    static constexpr std::size_t remembered_taps = 5;
    static constexpr std::int64_t pause_ns = 3'000'000'000;

    // The current time of a steady clock in nanoseconds.
    using clock = std::function<std::int64_t()>;

    struct result {
        // Once two taps are known, within lowest_tapped_tempo and highest_tempo.
        std::optional<float> tempo;
        // This tap started a new measurement after a pause.
        bool restarted = false;
    };

    explicit tap_tempo(clock now);

    // A press of the tap button.
    result tap();
    // The taps of the current measurement.
    std::size_t taps_held() const { return taps_.size(); }

private:
    clock now_;
    boost::circular_buffer<std::int64_t> taps_{remembered_taps};
};

}  // namespace vq::odr::renderer::pmx
