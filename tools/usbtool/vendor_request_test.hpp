#pragma once

#include <cstdint>
#include <ostream>

namespace VQ::Kestrel2 {
class USBDevice;
}

namespace usbtool {

// Checks that a connected device answers the maker's vendor requests
// (production date, flash id, hardware revision, firmware versions, device id,
// USB LED, the user-data and device-data blocks) and stalls unknown ones. One
// result line per request on `out`; a failure never ends the test early.
//
// The device-data block is written (bytes 32 to 63, complemented), read back
// and restored; a restore that cannot be confirmed is reported on `errors`
// with the original bytes, so that they can be written back by hand.
void testVendorRequests(VQ::Kestrel2::USBDevice& device, std::ostream& out, std::ostream& errors);

// The name of a flash chip by the id the device reports.
std::ostream& flashChipName(std::ostream& out, std::uint32_t id);

}  // namespace usbtool
