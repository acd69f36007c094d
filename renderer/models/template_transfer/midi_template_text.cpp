/*
 * Turns MIDI templates into readable text, built from the inside out: mappings first, then pedals,
 * key zones and pages, then a whole template and finally a list of them. Each level formats its
 * parts into strings and sets them into its own layout, so a change to an inner format shows in
 * every level above it. Empty slots and enum values without a name get words of their own instead
 * of being left out. The functions only read their arguments and share no state.
 */
#include "models/template_transfer/midi_template_text.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>
#include <type_traits>
#include <variant>

namespace vq::odr::midi_mappings {
namespace {

template <typename T, typename... Ts>
constexpr bool is_one_of = (std::is_same_v<T, Ts> || ...);

// Serves both the assignment and the behaviour of a mapping, whatever subset of the types below
// their variants hold. The branch is picked at compile time for each alternative, so a branch may
// name fields that the other types lack.
std::string variant_text(const auto& held)
{
    return std::visit(
        [](const auto& value) -> std::string {
            using type = std::decay_t<decltype(value)>;
            // `type` has const and the reference stripped; without that, no comparison with a
            // plain struct would match.
            if constexpr (std::is_same_v<type, cc>) {
                return fmt::format("CC (channel {}, cc number {})", value.midi_channel, value.midi_cc_number);
            } else if constexpr (std::is_same_v<type, program_change>) {
                return fmt::format("Prg Change (channel {})", value.midi_channel);
            } else if constexpr (std::is_same_v<type, note_on>) {
                return fmt::format("Note (channel {} pitch {} vel {})", value.midi_channel, value.pitch,
                                   value.velocity);
            } else if constexpr (std::is_same_v<type, pitch_bend>) {
                return fmt::format("Pitchbend (channel {})", value.midi_channel);
            } else if constexpr (std::is_same_v<type, toggle>) {
                return fmt::format("Toggle (off {}, on {})", value.off, value.on);
            } else if constexpr (std::is_same_v<type, gate>) {
                return fmt::format("Gate (off {}, on {})", value.off, value.on);
            } else if constexpr (std::is_same_v<type, trigger>) {
                return fmt::format("Trigger (value {})", value.value);
            } else if constexpr (std::is_same_v<type, increment>) {
                return fmt::format("Increment (min {}, max {}, step {}, wrap {})", value.min, value.max, value.step,
                                   value.wrap);
            } else if constexpr (std::is_same_v<type, absolute>) {
                return fmt::format("Absolute (min {}, max {})", value.min, value.max);
            } else if constexpr (std::is_same_v<type, relative>) {
                return fmt::format("Relative (step {})", value.step);
            } else if constexpr (std::is_same_v<type, relative_offset>) {
                return fmt::format("Relative offset (step {})", value.step);
            } else {
                // Makes an alternative without a branch of its own a build error instead of
                // letting it be printed as a range.
                static_assert(std::is_same_v<type, range>);
                return fmt::format("Range (min {}, max {})", value.min, value.max);
            }
        },
        held);
}

// Accepts any mapping type with these two variant members, so knobs, buttons, wheels, touchstrips
// and pedals share one format.
std::string mapping_text(const auto& mapping)
{
    return fmt::format("Assignment {}, Behaviour {}", variant_text(mapping.assignment),
                       variant_text(mapping.behaviour));
}

std::string pedal_text(const pedal_assignment& pedal)
{
    // get_if gives null when the pedal holds another alternative, so this both tests for a
    // continuous pedal and fetches it.
    if (const auto* continuous = std::get_if<pedal_continuous_configuration>(&pedal)) {
        return fmt::format("Pedal continuous (inverted {}, swap ring/tip {}): {}", continuous->configuration.invert,
                           continuous->configuration.swap_tip_ring, mapping_text(continuous->mapping));
    }
    // Relies on the switch being the only alternative left; std::get would throw
    // std::bad_variant_access for a further one.
    const auto& switched = std::get<pedal_switch_configuration>(pedal);
    return fmt::format("Pedal switch (inverted {}): Tip {}, Ring {})", switched.configuration.invert,
                       mapping_text(switched.mapping_tip), mapping_text(switched.mapping_ring));
}

// The returned views point at string literals, so they stay valid after the call.
std::string_view velocity_curve_name(const std::optional<pmx::settings::velocity_curve>& curve)
{
    // The position in the table is the enumerator's value; a curve added or moved in the enum
    // needs the same change here.
    static constexpr std::array<std::string_view, 8> names{"soft3", "soft2", "soft1", "linear",
                                                           "hard1", "hard2", "hard3", "fixed"};
    // No curve set is a normal state and reads "default", while a stored value of 8 or more reads
    // "unknown".
    if (!curve) {
        return "default";
    }
    const auto index = static_cast<std::size_t>(*curve);
    return index < names.size() ? names[index] : "unknown";
}

std::string_view priority_name(keyzone_priority priority)
{
    switch (priority) {
    case keyzone_priority::plugin:
        return "plugin";
    case keyzone_priority::keyzone:
        return "keyzone";
    }
    // Reached when the stored value matches no enumerator, which a cast from a raw number can
    // produce.
    return "unknown";
}

// "\t{id}: {text}\n" per entry, "\t{id}: unassigned\n" for an empty one.
template <typename Map, typename Text>
std::string map_lines(const Map& entries, Text text)
{
    std::string lines;
    // Lines follow the map's own iteration order. `text` is called only for entries that hold a
    // value, so it need not handle empty ones.
    for (const auto& [id, entry] : entries) {
        if (entry) {
            fmt::format_to(std::back_inserter(lines), "\t{}: {}\n", id, text(*entry));
        } else {
            fmt::format_to(std::back_inserter(lines), "\t{}: unassigned\n", id);
        }
    }
    return lines;
}

}  // namespace

std::string midi_template_keyzone_text(const midi_template_keyzone& zone)
{
    // The arguments must stay in the order of the placeholders: two numbers swapped by mistake
    // would still compile and appear under the wrong names. The text has no line break at its end;
    // the caller adds it.
    return fmt::format(
        "upper key {}, channel {}, color {}, transpose {} semitones, velocity curve {}, disabled {}, priority {}",
        zone.upper_key, zone.midi_channel, zone.color, zone.semitones_transpose, velocity_curve_name(zone.velocity_curve),
        zone.disable, priority_name(zone.priority));
}

std::string midi_template_page_text(const midi_template_page& page)
{
    std::string knobs;
    // An empty slot still gets a line, so the lines match the slots: the third one stands for
    // knobs[2] whether or not the first two are assigned.
    for (const auto& knob : page.knobs) {
        if (knob) {
            fmt::format_to(std::back_inserter(knobs), "\t{}: {}\n", knob->label, mapping_text(knob->mapping));
        } else {
            knobs += "\t Knob unassigned\n";
        }
    }
    // A page without a button array omits the Buttons heading, which sets it apart from a page
    // whose buttons are all unassigned.
    if (!page.buttons) {
        return fmt::format("Knobs:\n{}", knobs);
    }
    std::string buttons;
    for (const auto& button : *page.buttons) {
        if (button) {
            fmt::format_to(std::back_inserter(buttons), "\t{}: {}\n", button->label, mapping_text(button->mapping));
        } else {
            buttons += "\t Button unassigned\n";
        }
    }
    return fmt::format("Knobs:\n{}\nButtons:\n{}", knobs, buttons);
}

std::string midi_template_text(const midi_template& shown)
{
    std::string zones;
    for (std::size_t k = 0; k < shown.keyboard_assignments.size(); ++k) {
        // `k` is the zone's index counted from 0, the same index the editing functions take.
        fmt::format_to(std::back_inserter(zones), "Keyzone {}: {}\n", k,
                       midi_template_keyzone_text(shown.keyboard_assignments[k]));
    }
    std::string pages;
    for (std::size_t k = 0; k < shown.pages.size(); ++k) {
        fmt::format_to(std::back_inserter(pages), "Page {}\n{}\n", k, midi_template_page_text(shown.pages[k]));
    }
    // mapping_text is a template and cannot be passed by name alone, so the lambda fixes its
    // argument type. pedal_text is an ordinary function and is passed directly below.
    const auto continuous = [](const continuous_mapping& mapping) { return mapping_text(mapping); };
    // The picture's bytes come from the host: only its length is shown.
    const std::string image = shown.image_data.empty() ? std::string{} : fmt::format("{} bytes", shown.image_data.size());
    // The zone and map blocks end in a line break whenever they have entries. That is why Pages
    // and Color follow their placeholder directly, while the extra break after the pages, wheels
    // and touchstrips leaves a blank line. A template without a picture shows nothing after
    // "Image:".
    return fmt::format("Name:\n{}\nKeyzones:\n{}Pages:\n{}\nWheels:\n{}\nTouchstrips:\n{}\nPedals:\n{}Color:\n{}\n"
                       "Image:{}\nHideTemplateName:{}\n",
                       shown.template_name, zones, pages, map_lines(shown.wheel_assignments, continuous),
                       map_lines(shown.touchstrip_assignments, continuous),
                       map_lines(shown.pedal_assignments, pedal_text), shown.color, image, shown.hide_template_name);
}

std::string midi_template_list_text(const std::vector<midi_template>& templates)
{
    std::string entries;
    for (std::size_t k = 0; k < templates.size(); ++k) {
        // A comma follows each entry but the last: of three templates, indices 0 and 1 end in
        // "),", index 2 in ")". Testing k + 1 < size avoids subtracting from an unsigned size.
        fmt::format_to(std::back_inserter(entries), "index: {}, data: (\n{}){}\n", k, midi_template_text(templates[k]),
                       k + 1 < templates.size() ? "," : "");
    }
    // An empty list gives the same frame with nothing between the brackets.
    return fmt::format("midi_template_transfer_data(midi_templates: [\n{}])\n", entries);
}

}  // namespace vq::odr::midi_mappings
