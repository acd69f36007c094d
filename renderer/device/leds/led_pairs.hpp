#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace vq::odr::renderer {

// One LED to set: its id on the keyboard and its value (palette colour index
// × 4 + level, 0 for off).
struct led_entry {
    std::uint8_t index;
    std::uint8_t value;

    friend bool operator==(const led_entry&, const led_entry&) = default;
};

// The LEDs of one page, in order, kept inline: building a list allocates
// nothing. A list holds at most 76 pairs.
class led_pairs {
public:
    static constexpr std::size_t capacity = 76;

    constexpr led_pairs() = default;

    // Throws std::length_error past the capacity.
    constexpr void append(std::uint8_t index, std::uint8_t value)
    {
        if (count_ == capacity) {
            throw std::length_error("led_pairs: more than 76 LEDs in one list");
        }
        pairs_[count_++] = led_entry{index, value};
    }
    constexpr void append(std::span<const led_entry> pairs)
    {
        for (const led_entry& pair : pairs) {
            append(pair.index, pair.value);
        }
    }

    constexpr std::size_t size() const { return count_; }
    constexpr bool empty() const { return count_ == 0; }
    constexpr const led_entry* begin() const { return pairs_.data(); }
    constexpr const led_entry* end() const { return pairs_.data() + count_; }
    constexpr std::span<const led_entry> pairs() const { return {pairs_.data(), count_}; }
    constexpr operator std::span<const led_entry>() const { return pairs(); }

    friend constexpr bool operator==(const led_pairs& a, const led_pairs& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<led_entry, capacity> pairs_{};
    std::size_t count_ = 0;
};

}  // namespace vq::odr::renderer
