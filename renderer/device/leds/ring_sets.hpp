#pragma once

#include "device/leds/led_pairs.hpp"

#include <cstdint>

// The lights of the 16 segments of the 4-D encoder's ring (LEDs 26 to 41,
// clockwise from the top) as pages show them. The LED hardware controller
// puts them in the ring colour.
namespace vq::odr::renderer::ring_sets {

inline constexpr std::uint8_t first_segment = 26;
inline constexpr std::uint8_t segment_count = 16;
inline constexpr std::uint8_t up = 26;
inline constexpr std::uint8_t right = 30;
inline constexpr std::uint8_t down = 34;
inline constexpr std::uint8_t left = 38;

namespace detail {

constexpr led_pairs ring(std::uint8_t value, std::uint8_t bright_segment)
{
    led_pairs pairs;
    for (std::uint8_t i = 0; i < segment_count; ++i) {
        const auto id = static_cast<std::uint8_t>(first_segment + i);
        pairs.append(id, id == bright_segment ? std::uint8_t{126} : value);
    }
    return pairs;
}

constexpr led_pairs directions()
{
    led_pairs pairs;
    for (std::uint8_t i = 0; i < segment_count; ++i) {
        const auto id = static_cast<std::uint8_t>(first_segment + i);
        pairs.append(id, id == up || id == right || id == down || id == left ? std::uint8_t{126} : std::uint8_t{0});
    }
    return pairs;
}

}  // namespace detail

// The ring dim white with the segments of the given directions bright.
constexpr led_pairs ring_with_directions(bool up_lit, bool right_lit, bool down_lit, bool left_lit)
{
    led_pairs pairs;
    for (std::uint8_t i = 0; i < segment_count; ++i) {
        const auto id = static_cast<std::uint8_t>(first_segment + i);
        const bool lit = (id == up && up_lit) || (id == right && right_lit) || (id == down && down_lit) ||
                         (id == left && left_lit);
        pairs.append(id, lit ? std::uint8_t{126} : std::uint8_t{124});
    }
    return pairs;
}

inline constexpr led_pairs ring_available = detail::ring(124, 0);
inline constexpr led_pairs ring_off = detail::ring(0, 0);
inline constexpr led_pairs ring_up = detail::ring(124, up);
inline constexpr led_pairs ring_right = detail::ring(124, right);
inline constexpr led_pairs ring_down = detail::ring(124, down);
inline constexpr led_pairs ring_left = detail::ring(124, left);
inline constexpr led_pairs ring_directions = detail::directions();

}  // namespace vq::odr::renderer::ring_sets
