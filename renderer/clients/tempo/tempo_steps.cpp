#include "clients/tempo/tempo_steps.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vq::odr::renderer::pmx {

float stepped_tempo(float tempo, std::int32_t steps, bool fine)
{
    float stepped = 0.0F;
    if (!fine && std::trunc(tempo) != tempo) {
        stepped = steps >= 0 ? std::ceil(tempo) : std::floor(tempo);
    } else {
        stepped = tempo + static_cast<float>(steps) * (fine ? 0.01F : 1.0F);
    }
    return std::clamp(stepped, lowest_tempo, highest_tempo);
}

tap_tempo::tap_tempo(clock now) : now_(std::move(now)) {}

tap_tempo::result tap_tempo::tap()
{
    const std::int64_t now = now_();
    result measured;
    if (!taps_.empty() && now > taps_.back() + pause_ns) {
        taps_.clear();
        measured.restarted = true;
    }
    taps_.push_back(now);
    if (taps_.size() < 2) {
        return measured;
    }
    std::uint32_t sum_us = 0;
    for (std::size_t i = 1; i < taps_.size(); ++i) {
        sum_us += static_cast<std::uint32_t>((taps_[i] - taps_[i - 1]) / 1000);
    }
    const float tempo =
        sum_us == 0 ? highest_tempo
                    : static_cast<float>(taps_.size() - 1) * 60'000'000.0F / static_cast<float>(sum_us);
    measured.tempo = std::clamp(tempo, lowest_tapped_tempo, highest_tempo);
    return measured;
}

}  // namespace vq::odr::renderer::pmx
