#pragma once

#include "models/midi_mappings/midi_state_model.hpp"
#include "models/midi_mappings/midi_template.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The MIDI template and MIDI state behind the golden report file
// golden/three_page_template.bin.
namespace vq::odr::renderer::testing {

using namespace vq::odr::midi_mappings;

inline midi_template_knob knob(knob_mapping mapping)
{
    return midi_template_knob{std::move(mapping), "", false, knob_display_mode::unipolar_int};
}

inline midi_template_button button(button_mapping mapping, const char* color)
{
    return midi_template_button{std::move(mapping), vq::symbol(color), "", false};
}

// Three pages, both wheels, the touch strip, three key zones and three pedals
// (one present but empty); buttons with unknown colours ("Teal").
inline midi_template three_page_template()
{
    midi_template t;
    t.template_name = "three pages";
    t.color = vq::symbol("Green");

    midi_template_page& p0 = t.pages.emplace_back();
    p0.knobs[0] = knob({cc{0, 14}, absolute{0, 127}});
    p0.knobs[1] = knob({cc{1, 7}, relative{-2}});
    p0.knobs[2] = knob({program_change{2}, relative_offset{3}});
    p0.knobs[4] = knob({cc{0, 40}, absolute{10, 100}});
    p0.knobs[7] = knob({program_change{4}, absolute{0, 127}});
    auto& b0 = p0.buttons.emplace();
    b0[0] = button({cc{0, 112}, toggle{5, 120}}, "White");
    b0[1] = button({note_on{3, 60, 100}, toggle{5, 127}}, "Red");
    b0[2] = button({program_change{4}, trigger{99}}, "Teal");
    b0[3] = button({cc{0, 20}, gate{1, 126}}, "Blue");
    b0[4] = button({note_on{1, 64, 90}, gate{7, 100}}, "Fuchsia");
    b0[5] = button({cc{5, 21}, increment{0, 127, -1, true}}, "Grey");
    b0[7] = button({cc{5, 22}, increment{10, 20, 2, false}}, "Teal");

    midi_template_page& p1 = t.pages.emplace_back();
    for (std::uint8_t i = 0; i < 8; ++i) {
        p1.knobs[i] = knob({cc{0, static_cast<std::uint8_t>(22 + i)}, absolute{0, 127}});
    }

    midi_template_page& p2 = t.pages.emplace_back();
    p2.knobs[7] = knob({cc{9, 99}, absolute{1, 2}});
    p2.buttons.emplace()[0] = button({cc{0, 3}, toggle{0, 127}}, "Lime");

    t.wheel_assignments[vq::symbol("Pitchbend")] = continuous_mapping{pitch_bend{0}, range{0, 16383}};
    t.wheel_assignments[vq::symbol("Modulation")] = continuous_mapping{cc{0, 1}, range{0, 127}};
    t.touchstrip_assignments[vq::symbol("TouchStrip")] = continuous_mapping{cc{2, 11}, range{-100, 100}};

    t.keyboard_assignments.push_back({47, 0, vq::symbol("Red"), -12, std::nullopt, false, keyzone_priority::plugin});
    t.keyboard_assignments.push_back(
        {71, 1, vq::symbol(), 0, vq::odr::pmx::settings::velocity_curve::hard1, true, keyzone_priority::keyzone});
    t.keyboard_assignments.push_back(
        {127, 15, vq::symbol("Yellow"), 7, vq::odr::pmx::settings::velocity_curve::soft3, false, keyzone_priority::plugin});

    t.pedal_assignments[vq::symbol("PedalSustain")] =
        pedal_switch_configuration{{true}, {cc{0, 64}, gate{0, 127}}, {program_change{3}, trigger{100}}};
    t.pedal_assignments[vq::symbol("PedalExpression")] =
        pedal_continuous_configuration{{false, true}, {cc{0, 11}, range{0, 127}}};
    t.pedal_assignments[vq::symbol("PedalAssign1")] = std::nullopt;
    return t;
}

inline pmx::midi::midi_state_model three_page_state()
{
    pmx::midi::midi_state_model state;
    state.channels[0].controllers[14] = 33;
    state.channels[0].controllers[112] = 127;
    state.channels[0].controllers[20] = 5;
    state.channels[0].controllers[40] = 77;
    state.channels[1].controllers[7] = 50;
    state.channels[2].program = 9;
    state.channels[3].program = 12;
    state.channels[4].program = 4;
    state.channels[3].notes[60] = 100;
    state.channels[1].notes[64] = 11;
    return state;
}

inline std::vector<std::uint8_t> read_golden(const std::string& name)
{
    std::ifstream file(std::string(VQ_TEMPLATE_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace vq::odr::renderer::testing
