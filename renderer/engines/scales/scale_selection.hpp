#pragma once

#include <cstdint>
#include <variant>

// Which of the built-in scales plays: a bank and a scale of that bank. Every
// bank holds 15 scales, values 0 to 14 of the bank's own enumeration.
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

inline scale_bank bank_of(const scale_selection& selection)
{
    return static_cast<scale_bank>(selection.index());
}

}  // namespace vq::odr::renderer
