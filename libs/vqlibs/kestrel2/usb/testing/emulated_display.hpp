#pragma once

#include "kestrel2/usb/testing/usb_testbed.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VQ::Kestrel2::Testing {

// A display device of the maker as the display tools meet it: a HID
// interface whose feature reports 0xF8 + n describe displays 0..count-1 and
// whose interrupt-OUT endpoint takes the HID display reports, and, for a bulk
// display, a vendor interface (subclass 0xBD) whose bulk-OUT pipe takes the
// display commands. Both record what arrives.
struct EmulatedDisplaySpec {
    std::uint16_t vendorId = 0x3A55;
    std::uint16_t productId = 0x1610;
    std::uint16_t version = 0x0100;  // bcdDevice
    std::string manufacturer = "Varquist";
    std::string product = "Display";
    std::string serialNumber = "D-1";
    std::uint16_t width = 480;
    std::uint16_t height = 272;
    std::uint8_t bitDepth = 16;
    std::uint8_t dataFormat = 0x20;
    std::uint8_t backlight = 40;
    std::uint8_t contrast = 50;
    unsigned displayCount = 1;
    bool bulk = true;
};

// The 11-byte feature report of display `index`.
std::vector<std::uint8_t> displayFeatureReport(unsigned index, EmulatedDisplaySpec const& spec);

class EmulatedDisplay {
public:
    static constexpr std::uint8_t kHIDOutEndpoint = 0x02;
    static constexpr std::uint8_t kBulkOutEndpoint = 0x03;
    static constexpr std::uint8_t kFeatureReportId = 0xF8;

    // Plugs the device into the testbed.
    EmulatedDisplay(USBTestbed& testbed, EmulatedDisplaySpec spec);

    VirtualUSBDevice& device() const { return *device_; }

    // The feature report of the display as the device answers it now.
    std::vector<std::uint8_t> featureReport(unsigned index = 0) const;
    // From now on a feature report that the host sets is kept with `value`
    // in byte `byteIndex` (the id is byte 0), as a display that does not
    // take that setting; by default it is kept as sent.
    void keepOnSet(std::uint8_t byteIndex, std::uint8_t value);

    // The display commands, one transfer each, in arrival order.
    std::vector<std::vector<std::uint8_t>> bulkTransfers() const;
    // The HID display reports, in arrival order.
    std::vector<std::vector<std::uint8_t>> outputReports() const;

private:
    std::shared_ptr<VirtualUSBDevice> device_;
};

}  // namespace VQ::Kestrel2::Testing
