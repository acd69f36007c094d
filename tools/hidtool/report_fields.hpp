#pragma once

#include "kestrel2/hid/report_layout.hpp"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace hidtool {

// Writes the values of a report payload as its layout description divides
// it, each as a blank and lower-case hexadecimal digits: 1-bit groups as the
// indexes of their set bits (padded to three), 4-, 8-, 16- and 32-bit values
// as one, two, four and eight digits (multi-byte values little-endian),
// 12-bit values in pairs of three bytes. Nothing past `length` is read: a
// group is printed up to the end of the payload, and the last value of a
// 12-bit group with an odd count is printed alone.
void printFields(VQ::Kestrel2::HIDReportDescription const& description, std::ostream& out,
                 std::uint8_t const* payload, std::size_t length);

// The reports that set the LEDs: 0x80 and the ids after it (modulo 256) as
// long as the layout declares a report of any kind with them, each id once.
std::vector<std::uint8_t> ledReportIds(VQ::Kestrel2::HIDReportLayout const& layout);

}  // namespace hidtool
