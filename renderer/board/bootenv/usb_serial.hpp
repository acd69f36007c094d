#pragma once

#include <boost/static_string/static_string.hpp>

#include <array>
#include <cstdint>

// The USB serial number: eight upper-case hexadecimal digits of the CRC-32 of
// the chip's 96-bit unique id, the same text the coprocessor firmware reports
// as the serial number of the normal USB device.
namespace vq::stm32mp1 {

using usb_serial = boost::static_strings::static_string<8>;

// The three unique-id words in register order (bits 0-31, 32-63, 64-95).
using chip_unique_id = std::array<std::uint32_t, 3>;

// The serial of a unique id: CRC-32 over the three words laid out
// little-endian one after the other, "{:08X}".
usb_serial usb_serial_of(const chip_unique_id& id);

// The serial of this chip, read through /dev/mem; "66666666" (logged) when
// the unique id cannot be read.
usb_serial get_usb_serial_string();

}  // namespace vq::stm32mp1
