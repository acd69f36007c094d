/*
 * Computes the 14 configuration bytes in place from a control_routing, with no other input and no
 * state of its own. The four keyboard groups always send MIDI to the renderer and divide USB and
 * DIN by host connection and preference; encoders and buttons do so only in standalone mode. Most
 * destination bits are set or cleared one by one, so bits that the routing does not decide
 * survive, while the LED source bytes are overwritten.
 */
#include "board/firmware/control_group_configuration.hpp"

namespace vq::odr::renderer {
namespace {

using preference = midi_mappings::midi_output_preference;

constexpr std::uint8_t midi_to_usb = 0x01;
constexpr std::uint8_t midi_to_din = 0x02;
constexpr std::uint8_t midi_to_renderer = 0x04;
constexpr std::uint8_t hid_to_renderer = 0x10;
constexpr std::uint8_t handled_internally = 0x20;

constexpr std::size_t keybed = 0;
constexpr std::size_t octave_section = 4;
constexpr std::size_t encoders = 5;
constexpr std::size_t buttons = 6;
constexpr std::size_t fixed_velocity = 7;
constexpr std::size_t led_sources = 8;

constexpr std::uint8_t renderer_frame = 1;
constexpr std::uint8_t own_frame = 2;

// Clears both output bits before setting the wanted ones: 0x05 with usb false and din true becomes
// 0x06, and the renderer bit stays.
void set_midi_outputs(std::uint8_t& destination, bool usb, bool din)
{
    destination = static_cast<std::uint8_t>((destination & ~(midi_to_usb | midi_to_din)) | (usb ? midi_to_usb : 0) |
                                            (din ? midi_to_din : 0));
}

void update_standalone_group(std::uint8_t& destination, const control_routing& routing)
{
    if (!routing.standalone_midi) {
        // Outside standalone mode the three MIDI bits go and HID to the renderer remains: 0x16
        // becomes 0x10.
        destination = static_cast<std::uint8_t>((destination & ~(midi_to_usb | midi_to_din | midi_to_renderer)) |
                                                hid_to_renderer);
        return;
    }
    destination |= midi_to_renderer | hid_to_renderer;
    // Without a USB host DIN is the only output left, whatever the preference says, even
    // usb_priority.
    if (!routing.usb_host_connected || routing.preference == preference::din_priority) {
        set_midi_outputs(destination, false, true);
    } else if (routing.preference == preference::usb_priority) {
        set_midi_outputs(destination, true, false);
    } else {
        set_midi_outputs(destination, true, true);
    }
}

}  // namespace

bool update_keyboard_group_destinations(control_group_configuration& configuration, const control_routing& routing)
{
    bool changed = false;
    // Runs over bytes 0 to 3, the groups before the octave section.
    for (std::size_t group = keybed; group < octave_section; ++group) {
        std::uint8_t destination = configuration[group] | midi_to_renderer;
        if (!routing.usb_host_connected) {
            set_midi_outputs(destination, false, true);
        } else {
            switch (routing.preference) {
            case preference::dual:
                set_midi_outputs(destination, true, true);
                break;
            case preference::din_priority:
                set_midi_outputs(destination, false, true);
                break;
            default:
                set_midi_outputs(destination, true, false);
                break;
            }
        }
        // Must follow the preference above, because it takes both outputs away from the keybed
        // again; 0x05 becomes 0x04, so the renderer still receives the notes.
        if (group == keybed && !routing.keybed_direct_output) {
            set_midi_outputs(destination, false, false);
        }
        changed = changed || destination != configuration[group];
        configuration[group] = destination;
    }
    return changed;
}

void update_control_group_configuration(control_group_configuration& configuration, const control_routing& routing)
{
    update_keyboard_group_destinations(configuration, routing);
    update_standalone_group(configuration[encoders], routing);
    update_standalone_group(configuration[buttons], routing);
    configuration[octave_section] |= hid_to_renderer | handled_internally;
    configuration[fixed_velocity] |= hid_to_renderer;

    // Points at byte 8, so sources[0] to sources[5] are bytes 8 to 13.
    std::uint8_t* sources = &configuration[led_sources];
    sources[0] = routing.key_leds_from_renderer ? renderer_frame : own_frame;
    sources[1] = renderer_frame;
    sources[2] = own_frame;
    sources[3] = own_frame;
    sources[4] = routing.standalone_midi ? own_frame : renderer_frame;
    sources[5] = renderer_frame;
}

}  // namespace vq::odr::renderer
