#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vq::midi_support {

// Display name of a note: pitch name and octave, note 0 "C-2", 60 "C3", 127
// "G8". A number with bit 7 set gives an empty view. Views live for the whole
// program.
std::string_view note_name(std::uint8_t note) noexcept;

// Spoken names of the 128 notes, indexed by note number: "C -2", "C-Sharp -2",
// "C0", "A-Sharp 3", "G8".
const std::array<std::string_view, 128>& accessible_note_names() noexcept;

}  // namespace vq::midi_support
