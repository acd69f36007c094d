/*
 * Translates between the four kinds of button behaviour and the integers that encoders 4 to 8
 * edit. The getters describe what an encoder may do for the kind held now, and the setters write
 * the resulting value back. The setters don't check the encoder against the kind, so call them for
 * encoders that the getter gave a property for.
 */
#include "clients/midi_templates/mapping_properties.hpp"

#include "models/midi_mappings/assignment_defaults.hpp"

namespace vq::odr::renderer {
namespace {

using namespace midi_mappings;

constexpr erp_property value_0_127(std::int32_t value)
{
    return {0, 127, true, value};
}

}  // namespace

std::optional<erp_property> button_behaviour_property(const button_behaviour& behaviour, std::uint8_t encoder)
{
    if (const auto* toggled = std::get_if<toggle>(&behaviour)) {
        return encoder == 5 ? std::optional(value_0_127(toggled->off))
               : encoder == 7 ? std::optional(value_0_127(toggled->on))
                              : std::nullopt;
    }
    if (const auto* held = std::get_if<gate>(&behaviour)) {
        return encoder == 5 ? std::optional(value_0_127(held->off))
               : encoder == 7 ? std::optional(value_0_127(held->on))
                              : std::nullopt;
    }
    if (const auto* triggered = std::get_if<trigger>(&behaviour)) {
        return encoder == 5 ? std::optional(value_0_127(triggered->value)) : std::nullopt;
    }
    // The fourth alternative is what remains after the three tests above; another one added to the
    // variant would make this throw.
    const auto& stepped = std::get<increment>(behaviour);
    switch (encoder) {
    case 5:
        return value_0_127(stepped.min);
    case 6:
        return value_0_127(stepped.max);
    case 7:
        // The range is that of a signed byte, so the step can count down as well as up.
        return erp_property{-128, 127, true, stepped.step};
    case 8:
        return erp_property{0, 1, false, stepped.wrap ? 1 : 0};
    default:
        return std::nullopt;
    }
}

void set_button_behaviour_property(button_behaviour& behaviour, std::uint8_t encoder, std::int32_t value)
{
    const auto byte = static_cast<std::uint8_t>(value);
    if (auto* toggled = std::get_if<toggle>(&behaviour)) {
        (encoder == 5 ? toggled->off : toggled->on) = byte;
    } else if (auto* held = std::get_if<gate>(&behaviour)) {
        (encoder == 5 ? held->off : held->on) = byte;
    } else if (auto* triggered = std::get_if<trigger>(&behaviour)) {
        triggered->value = byte;
    } else {
        auto& stepped = std::get<increment>(behaviour);
        switch (encoder) {
        case 5:
            stepped.min = byte;
            break;
        case 6:
            stepped.max = byte;
            break;
        case 7:
            stepped.step = static_cast<std::int8_t>(value);
            break;
        default:
            stepped.wrap = value != 0;
            break;
        }
    }
}

erp_property button_behaviour_kind_property(const button_behaviour& behaviour, bool toggle_or_gate_only)
{
    // The shorter range is what keeps a control to toggle and gate; set_button_behaviour_kind
    // itself accepts 0 to 3.
    return {0, toggle_or_gate_only ? 1 : 3, false, static_cast<std::int32_t>(behaviour.index())};
}

bool set_button_behaviour_kind(button_behaviour& behaviour, std::int32_t kind)
{
    // Negative numbers are turned away before the cast to an unsigned type. Choosing the current
    // kind again keeps its edited values instead of resetting them to the defaults.
    if (kind < 0 || kind > 3 || static_cast<std::size_t>(kind) == behaviour.index()) {
        return false;
    }
    behaviour = default_button_behaviour(static_cast<std::uint8_t>(kind));
    return true;
}

}  // namespace vq::odr::renderer
