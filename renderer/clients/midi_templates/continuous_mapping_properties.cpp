/*
 * Reads and writes one property of a continuous mapping as a plain integer, so that an encoder can
 * edit it. The getter gives range, step set and current value; the setter takes the new integer
 * back and reports whether the mapping differs afterwards. Both expect the behaviour to hold a
 * range, as std::get throws otherwise.
 */
#include "clients/midi_templates/continuous_mapping_properties.hpp"

#include "clients/midi_templates/mapping_properties.hpp"
#include "models/template_editing/template_queries.hpp"

#include <variant>

namespace vq::odr::renderer {

using namespace midi_mappings;

std::optional<erp_property> continuous_mapping_property(const continuous_mapping& mapping,
                                                        continuous_property property)
{
    const auto& assignment = mapping.assignment;
    const auto& span = std::get<range>(mapping.behaviour);
    const bool bend = std::holds_alternative<pitch_bend>(assignment);
    switch (property) {
    case continuous_property::kind:
        // The kind number is the variant's index, so the order of alternatives in
        // channel_assignment has to match the numbers 0 to 2.
        return erp_property{0, 2, false, static_cast<std::int32_t>(assignment.index())};
    case continuous_property::midi_channel:
        return erp_property{0, 15, false, midi_channel_of(assignment)};
    case continuous_property::number:
        if (const auto* controller = std::get_if<cc>(&assignment)) {
            return erp_property{0, 127, true, controller->midi_cc_number};
        }
        return std::nullopt;
    case continuous_property::low:
        return bend ? std::nullopt : std::optional(erp_property{0, 127, true, span.min});
    case continuous_property::high:
        return bend ? std::nullopt : std::optional(erp_property{0, 127, true, span.max});
    }
    return std::nullopt;
}

bool set_continuous_mapping_property(continuous_mapping& mapping, continuous_property property, std::int32_t value,
                                     continuous_defaults defaults)
{
    auto& span = std::get<range>(mapping.behaviour);
    // The low and high setters may leave the range as it was, so the result comes from comparing
    // with this copy.
    const continuous_mapping before = mapping;
    switch (property) {
    case continuous_property::kind:
        if (value < 0 || value > 2 || static_cast<std::size_t>(value) == mapping.assignment.index()) {
            return false;
        }
        mapping.assignment = defaults(static_cast<std::uint8_t>(value));
        // The old range is dropped with the old kind: going from 0 to 1 gives 0 to 16383, going
        // back gives 0 to 127. The reference stays valid because the assignment is a separate
        // member.
        span = value == 1 ? range{0, 16383} : range{0, 127};
        break;
    case continuous_property::midi_channel:
        set_midi_channel(mapping.assignment, value);
        break;
    case continuous_property::number:
        if (auto* controller = std::get_if<cc>(&mapping.assignment)) {
            controller->midi_cc_number = static_cast<std::uint8_t>(value);
        }
        break;
    case continuous_property::low:
        range_set_min(span, static_cast<std::int16_t>(value));
        break;
    case continuous_property::high:
        range_set_max(span, static_cast<std::int16_t>(value));
        break;
    }
    return !(mapping == before);
}

}  // namespace vq::odr::renderer
