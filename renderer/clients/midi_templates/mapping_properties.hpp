#pragma once

#include "clients/midi_templates/erp_property_accumulators.hpp"
#include "models/midi_mappings/midi_mappings.hpp"

#include <cstdint>
#include <optional>
#include <variant>

// The properties of a mapping that the template editor's encoders edit,
// shared by the tabs: the MIDI channel of any assignment and the parameters
// of a button-like behaviour. Event thread.
namespace vq::odr::renderer {

template <typename Assignment>
std::uint8_t midi_channel_of(const Assignment& assignment)
{
    return std::visit([](const auto& alternative) { return alternative.midi_channel; }, assignment);
}

template <typename Assignment>
void set_midi_channel(Assignment& assignment, std::int32_t channel)
{
    std::visit([channel](auto& alternative) { alternative.midi_channel = static_cast<std::uint8_t>(channel); },
               assignment);
}

// The behaviour's own encoders 5 to 8: "toggle" and "gate" 5 off and 7 on,
// "trigger" 5 its value, "increment" 5 minimum, 6 maximum, 7 step and 8 wrap.
// None for an encoder the behaviour does not use.
std::optional<erp_property> button_behaviour_property(const midi_mappings::button_behaviour& behaviour,
                                                      std::uint8_t encoder);
void set_button_behaviour_property(midi_mappings::button_behaviour& behaviour, std::uint8_t encoder,
                                   std::int32_t value);

// Encoder 4: the behaviour's kind, 0 to 3, or 0 to 1 where only "toggle" and
// "gate" are allowed.
erp_property button_behaviour_kind_property(const midi_mappings::button_behaviour& behaviour, bool toggle_or_gate_only);
// Another kind takes that kind's defaults; the same kind changes nothing.
// Returns whether the behaviour changed.
bool set_button_behaviour_kind(midi_mappings::button_behaviour& behaviour, std::int32_t kind);

}  // namespace vq::odr::renderer
