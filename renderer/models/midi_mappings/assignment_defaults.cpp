/*
 * Builds the values an editor starts from: a default assignment or behaviour for a given kind,
 * whole pedal configurations and a filled template page, plus the short labels of assignments. The
 * kind numbers follow the order of the alternatives in midi_mappings.hpp, so the switches here
 * must change together with those variants. Every default assignment uses channel 0, and the page
 * builder labels its controls with make_default_cc_names.
 */
#include "models/midi_mappings/assignment_defaults.hpp"

#include "board/leds/led_colors.hpp"
#include "models/midi_mappings/default_cc_names.hpp"

namespace vq::odr::midi_mappings {
namespace {

// The short names of both sets; a set simply has no row for the
// alternatives its assignments cannot hold.
struct short_namer {
    // std::visit needs an overload for every alternative it may meet, so adding one to either
    // variant stops the build until it has a name here.
    std::string operator()(const cc& assignment) const { return make_default_cc_names(assignment); }
    std::string operator()(const pitch_bend&) const { return "PB"; }
    std::string operator()(const program_change&) const { return "PC"; }
    std::string operator()(const note_on&) const { return "NO"; }
};

// `cc_number` matters only for the controller case, which also catches kinds above 2.
channel_assignment default_channel_assignment(std::uint8_t kind, std::uint8_t cc_number)
{
    switch (kind) {
    case 1:
        return pitch_bend{0};
    case 2:
        return program_change{0};
    default:
        return cc{0, cc_number};
    }
}

}  // namespace

std::string assignment_short_name(const control_change_assignment& knob_assignment)
{
    return std::visit(short_namer{}, knob_assignment);
}

std::string assignment_short_name(const note_assignment& button_assignment)
{
    return std::visit(short_namer{}, button_assignment);
}

std::uint8_t keyzone_midi_channel(const midi_template_keyzone& zone)
{
    return zone.midi_channel;
}

midi_template_keyzone& set_keyzone_midi_channel(midi_template_keyzone& zone, unsigned channel)
{
    // Only cuts to a byte: 300 becomes 44. Bringing the channel into 0 to 15 is left to
    // played_channel, so the record keeps what was set.
    zone.midi_channel = static_cast<std::uint8_t>(channel & 0xFF);
    return zone;
}

channel_assignment default_wheel_assignment(std::uint8_t kind)
{
    return default_channel_assignment(kind, 1);
}

channel_assignment default_touchstrip_assignment(std::uint8_t kind)
{
    return default_channel_assignment(kind, 11);
}

channel_assignment default_pedal_continuous_assignment(std::uint8_t kind)
{
    return default_channel_assignment(kind, 11);
}

control_change_assignment default_pedal_switch_assignment(std::uint8_t kind, bool tip)
{
    // Kind 1 is the program change in this variant, not a pitch bend as in channel_assignment.
    // `tip` has no influence there.
    if (kind == 0) {
        return cc{0, static_cast<std::uint8_t>(tip ? 64 : 65)};
    }
    return program_change{0};
}

button_behaviour default_button_behaviour(std::uint8_t kind)
{
    switch (kind) {
    case 0:
        return toggle{0, 127};
    case 1:
        return gate{0, 127};
    case 2:
        return trigger{127};
    default:
        return increment{0, 127, 1, false};
    }
}

pedal_continuous_configuration default_pedal_continuous_configuration()
{
    return {pedal_continuous_options{false, false}, continuous_mapping{cc{0, 11}, range{0, 127}}};
}

pedal_switch_configuration default_pedal_switch_configuration()
{
    // Tip first, then ring, with the same controllers that default_pedal_switch_assignment gives
    // for kind 0.
    return {pedal_switch_options{false}, switch_mapping{cc{0, 64}, gate{0, 127}},
            switch_mapping{cc{0, 65}, gate{0, 127}}};
}

midi_template_page make_default_midi_template_page(int page_index)
{
    midi_template_page page;
    const vq::symbol white = vq::odr::renderer::color_index_to_symbol(31);
    for (std::size_t i = 0; i < controls_per_page; ++i) {
        // Page 0 gets controllers 14 to 21, page 1 gets 22 to 29. The mask makes the narrowing to
        // a byte explicit.
        const cc assignment{0, static_cast<std::uint8_t>((8 * page_index + 14 + static_cast<int>(i)) & 0xFF)};
        page.knobs[i] = midi_template_knob{knob_mapping{assignment, absolute{0, 127}},
                                           make_default_cc_names(assignment), false,
                                           knob_display_mode::unipolar_int};
    }
    // A new page has no button array at all; emplace() creates it with eight unassigned buttons,
    // which the loop then fills.
    auto& buttons = page.buttons.emplace();
    for (std::size_t i = 0; i < controls_per_page; ++i) {
        // Does not depend on `page_index`: the buttons of every page send the same controllers,
        // 112 to 119.
        const cc assignment{0, static_cast<std::uint8_t>(112 + i)};
        buttons[i] = midi_template_button{button_mapping{assignment, toggle{0, 127}}, white,
                                          make_default_cc_names(assignment), false};
    }
    return page;
}

}  // namespace vq::odr::midi_mappings
