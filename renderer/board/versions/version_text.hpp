#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Conversions of a version text ("major.minor.patch", optionally followed by a
// blank and more text) into the forms the coprocessor's USB descriptor and the
// MIDI-CI device information need.
namespace vq::stm32mp1 {

struct version_parts {
    std::string_view major;
    std::string_view minor;
    std::string_view patch;
};

// Views into `text`: before the first '.', between the first and second '.',
// and after the second '.' up to the next blank. Missing parts are empty.
version_parts split_version(std::string_view text);

// major, a dot, then minor and patch written together: 1.2.3 gives "1.23".
std::string usb_version_text(std::string_view text);

// major << 16 | minor << 8 | patch, or 0xFFFFFFFF (logged) when a part is not a
// decimal number or does not fit its field (major 16 bits, minor and patch 8).
std::uint32_t lumeros_version_bcd_as_uint32_t(std::string_view text);

}  // namespace vq::stm32mp1
