#pragma once

#include <cstdint>

// Values of the user settings that the keyboard's coprocessor is told about.
namespace vq::odr::pmx::settings {

// The keybed's velocity curve; also the optional curve of a key zone.
enum class velocity_curve : std::uint8_t {
    soft3 = 0,
    soft2 = 1,
    soft1 = 2,
    linear = 3,
    hard1 = 4,
    hard2 = 5,
    hard3 = 6,
    fixed = 7,
};

// Where MIDI output goes when a USB host is connected.
enum class midi_output_port : std::uint32_t {
    usb_priority = 0,
    dual = 1,
};

}  // namespace vq::odr::pmx::settings

namespace vq::odr::midi_mappings {

enum class aftertouch_mode : std::uint8_t {
    off = 0,
    channel_pressure = 1,
    poly_key_pressure = 2,
};

}  // namespace vq::odr::midi_mappings
