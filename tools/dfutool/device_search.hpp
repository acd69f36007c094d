#pragma once

#include "dfutool/options.hpp"
#include "kestrel2/usb/dfu_device.hpp"

#include <memory>
#include <vector>

namespace dfutool {

// The DFU-capable devices present, in the order found. Without a device
// filter every device of the maker whose product the device table knows (in
// application or DFU mode); with one, every match, and when there is none,
// the matches waiting in DFU mode under the product id with bit 1 set. Only
// devices with the given serial number, when there is one.
std::vector<std::unique_ptr<VQ::Kestrel2::DFUDevice>> findDevices(Options const& options);

}  // namespace dfutool
