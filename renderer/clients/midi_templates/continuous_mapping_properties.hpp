#pragma once

#include "clients/midi_templates/erp_property_accumulators.hpp"
#include "models/midi_mappings/midi_mappings.hpp"

#include <cstdint>
#include <optional>

// The continuous mappings of pedals, the touch strip and the wheels as the
// template editor's encoders see them: kind, channel, number and range.
namespace vq::odr::renderer {

enum class continuous_property : std::uint8_t { kind, midi_channel, number, low, high };

// None for the number of a kind without one and for the range of "pitch_bend".
std::optional<erp_property> continuous_mapping_property(const midi_mappings::continuous_mapping& mapping,
                                                        continuous_property property);

// A kind change takes `defaults` of the new kind (0 "cc", 1 "pitch_bend",
// 2 "program_change") with its range: 0 to 16383 for "pitch_bend", else 0 to
// 127. The range keeps its low end below its high end. Returns whether the
// mapping changed.
using continuous_defaults = midi_mappings::channel_assignment (*)(std::uint8_t kind);
bool set_continuous_mapping_property(midi_mappings::continuous_mapping& mapping, continuous_property property,
                                     std::int32_t value, continuous_defaults defaults);

}  // namespace vq::odr::renderer
