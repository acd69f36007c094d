#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"

#include <cstdint>

namespace dfutool {

// Whether an image file of `fileVersion` may be written to a device that
// answered the flash-id request with `flashId` and the one-byte request with
// `flashByte`: this product's models want the flash id "st32"; devices the
// table does not list accept no answer (0), "none", "non3" and a few JEDEC ids.
bool isFlashIdCompatible(std::uint16_t fileVersion, VQ::Kestrel2::USBDeviceInfo const& device,
                         std::uint32_t flashId, std::uint8_t flashByte);

}  // namespace dfutool
