#pragma once

#include "kestrel2/devices/usb_device_db.hpp"

#include <functional>
#include <ostream>

namespace toolcli {

// Which rows of the device table a tool's help text lists.
using RowChoice = std::function<bool(VQ::Kestrel2::USBDeviceDB::Entry const&)>;

// True when one of the row's filters is of that interface kind.
bool hasFilter(VQ::Kestrel2::USBDeviceDB::Entry const& entry, VQ::Kestrel2::eUSBDeviceType type);

// The rows that a DFU filter makes flashable: the choice of the DFU, USB and
// image tools.
bool hasDFUFilter(VQ::Kestrel2::USBDeviceDB::Entry const& entry);

// One line for every chosen row, in table order: 19 blanks, the product name
// in quotes and ", ", then the short names separated by ", ":
//                    'Plenara Tamsor K61 MK3', pmxm3-61
void printDeviceNames(std::ostream& out, RowChoice const& choice);

}  // namespace toolcli
