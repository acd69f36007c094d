#pragma once

#include <boost/container/static_vector.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

// Which of the built-in scales plays: a bank and a scale of that bank. Every
// bank holds 15 scales, values 0 to 14 of the bank's own enumeration. The
// operations below are pure functions over the constant scale tables.
namespace vq::odr::renderer {

enum class scale_bank : std::uint8_t { main, modes, jazz, world, pentatonic, modern, major, minor };

enum class main_scale : std::uint32_t {};
enum class modes_scale : std::uint32_t {};
enum class jazz_scale : std::uint32_t {};
enum class world_scale : std::uint32_t {};
enum class pentatonic_scale : std::uint32_t {};
enum class modern_scale : std::uint32_t {};
enum class major_scale : std::uint32_t {};
enum class minor_scale : std::uint32_t {};

// The alternative's index is the bank.
using scale_selection = std::variant<main_scale, modes_scale, jazz_scale, world_scale, pentatonic_scale,
                                     modern_scale, major_scale, minor_scale>;

inline constexpr std::size_t scale_bank_count = std::variant_size_v<scale_selection>;

// For each pitch class above the root: 0 when it belongs to the scale, else
// the step to the scale note it moves to (+1 a semitone up, -2 two down...).
using scale_offset_table = std::array<std::int16_t, 12>;

// The pitch classes of a scale with offset 0, ascending; 0 is always one.
using scale_degree_list = boost::container::static_vector<std::int16_t, 12>;

constexpr std::uint32_t scales_per_bank()
{
    return 15;
}

inline scale_bank scale_bank_of(const scale_selection& selection)
{
    return static_cast<scale_bank>(selection.index());
}

std::uint32_t scale_variant_value(const scale_selection& selection);

// The scale's offsets, or null for a value past the bank's last scale.
const scale_offset_table* scale_offsets(const scale_selection& selection);

scale_degree_list degrees_of(const scale_offset_table& offsets);

// Empty when scale_offsets gives null.
std::optional<scale_degree_list> scale_degrees(const scale_selection& selection);

// The first scale of the bank; a number past the last bank names the last.
scale_selection default_scale_selection(std::size_t bank);

// The same bank with the given value, when that value is one of its scales.
std::optional<scale_selection> with_scale_value(const scale_selection& selection, std::int64_t value);

}  // namespace vq::odr::renderer
