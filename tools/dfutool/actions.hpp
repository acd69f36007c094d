#pragma once

#include "dfutool/options.hpp"
#include "kestrel2/usb/dfu_device.hpp"

#include <cstdint>
#include <ostream>

namespace dfutool {

// Runs one parsed action on a connected device (null for the info action,
// which needs none). `inBatch` marks the steps of a batch file, after which
// the device is not returned to application mode. True when it succeeded.
bool executeAction(VQ::Kestrel2::DFUDevice* device, Options const& options, bool inBatch);

// Detaches the device and waits for it in DFU mode, reporting on standard
// output.
bool enterDFUMode(VQ::Kestrel2::DFUDevice& device);

// The device's identity and DFU information on standard output; false
// without DFU information.
bool printDevice(VQ::Kestrel2::DFUDevice& device);
// "0x0207, 2.0.7"; below 256 the decimal value first ("7, 0x0007, 0.0.7").
void printVersion(std::ostream& out, std::uint16_t version);
void printDFUStatus(std::ostream& out, VQ::Kestrel2::DFU::GetStatus const& status);

// The image actions (image_actions.cpp).
bool writeFirmware(VQ::Kestrel2::DFUDevice& device, Options const& options, bool inBatch);
bool readFirmware(VQ::Kestrel2::DFUDevice& device, Options const& options, bool inBatch);
bool showImageInfo(Options const& options);

}  // namespace dfutool
