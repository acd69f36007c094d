#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <array>
#include <cstdint>

// The coprocessor's control-group configuration (the payload of report 0xA0):
// where the MIDI and HID output of each control group goes, and which frame
// each LED group shows.
//
//   bytes 0-7   destinations of keybed, wheels, pedals, touch strip, octave
//               section, encoders, buttons, fixed velocity: 0x01 MIDI to USB,
//               0x02 MIDI to DIN, 0x04 MIDI to the renderer, 0x08 HID to USB,
//               0x10 HID to the renderer, 0x20 handled by the coprocessor
//   bytes 8-13  LED sources of six LED groups: 0 the USB host's frame,
//               1 the renderer's, 2 the coprocessor's own
namespace vq::odr::renderer {

using control_group_configuration = std::array<std::uint8_t, 14>;

// The settings the configuration is computed from.
struct control_routing {
    bool usb_host_connected = false;
    bool standalone_midi = false;
    bool key_leds_from_renderer = false;
    bool keybed_direct_output = true;
    // The effective MIDI output preference.
    midi_mappings::midi_output_preference preference = midi_mappings::midi_output_preference::usb_priority;
};

// Recomputes the destinations of the keybed, wheels, pedals and touch strip;
// true when any of the four bytes changed.
bool update_keyboard_group_destinations(control_group_configuration& configuration, const control_routing& routing);

// Recomputes every byte; bits that the routing does not decide keep their values.
void update_control_group_configuration(control_group_configuration& configuration, const control_routing& routing);

}  // namespace vq::odr::renderer
