#pragma once

#include "kestrel2/usb/dump/descriptor_names.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A readable dump of a USB device's descriptors on standard output: the
// device descriptor and every descriptor of the active configuration, one
// line per field, with the class-specific descriptors of Audio (1.0 and 2.0),
// USB MIDI (1.0 jacks and elements, 2.0 group terminal blocks), HID (with a
// decoder of report descriptors) and DFU. Malformed lengths are reported and
// never read past; the device is never changed.
namespace VQ::Kestrel2 {
class USBDevice;
}

namespace VQ::Kestrel2::USB {

// What the dump reads from the device beyond the configuration descriptor.
class DescriptorSource {
public:
    virtual ~DescriptorSource() = default;
    // False when the string cannot be read; an empty string is a success.
    virtual bool string(std::uint8_t index, std::string& text) = 0;
    // The bytes that arrived, or nullopt when the request failed.
    virtual std::optional<std::vector<std::uint8_t>> hidReportDescriptor(std::uint8_t interface,
                                                                         std::uint16_t length) = 0;
    virtual std::optional<std::vector<std::uint8_t>> groupTerminalBlocks(std::uint8_t interface,
                                                                         std::uint8_t alternate) = 0;
};

// Names the usages of the maker's vendor HID page 0xFF01 in report
// descriptors; null for a usage it does not know.
using VendorUsageNames = char const* (*)(std::uint32_t usage);

enum eDumpFlags : unsigned {
    eDumpDevice = 1,         // the device descriptor
    eDumpConfiguration = 2,  // the active configuration
};

// Dumps a connected device; nothing for one that is not connected.
void dumpDescriptors(USBDevice& device, unsigned flags, VendorUsageNames names = vendorUsageName);
// Walks a block of descriptors; strings and HID report descriptors are read
// from the device (none without one).
void dumpDescriptorBlock(USBDevice* device, std::uint8_t const* bytes, std::uint32_t size,
                         VendorUsageNames names = vendorUsageName);
void dumpDescriptorBlock(DescriptorSource* source, std::uint8_t const* bytes, std::uint32_t size,
                         VendorUsageNames names = vendorUsageName);
// Decodes a HID report descriptor.
void dumpReportDescriptor(std::uint8_t const* bytes, std::uint32_t length, VendorUsageNames names = vendorUsageName);

}  // namespace VQ::Kestrel2::USB
