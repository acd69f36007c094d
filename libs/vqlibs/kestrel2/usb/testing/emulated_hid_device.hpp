#pragma once

#include "kestrel2/usb/testing/usb_testbed.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VQ::Kestrel2::Testing {

// A HID device of the maker as the HID tool meets it: one HID interface with
// an interrupt-IN endpoint for input reports and an interrupt-OUT endpoint
// for output reports. GET_REPORT answers the reports given here (id byte
// first) and stalls every other one. By default it is the 61-key keyboard,
// whose device-table row carries a report layout.
struct EmulatedHIDSpec {
    std::uint16_t vendorId = 0x3A55;
    std::uint16_t productId = 0x2110;
    std::uint16_t version = 0x0123;  // bcdDevice
    std::string manufacturer = "Varquist";
    std::string product = "Tamsor K61 MK3";
    std::string serialNumber = "HID-1";
    std::map<std::uint8_t, std::vector<std::uint8_t>> inputReports;
    std::map<std::uint8_t, std::vector<std::uint8_t>> featureReports;
};

// The 33-byte factory page (feature report 0xD8): data structure id, USB
// serial number and the four production-date bytes as stored.
std::vector<std::uint8_t> factoryPage(std::uint32_t dataStructId, std::uint32_t usbSerial,
                                      std::vector<std::uint8_t> const& dateBytes);
// The 33-byte serial page (feature report 0xD9): the text, zero-filled.
std::vector<std::uint8_t> serialPage(std::string const& serial);

class EmulatedHIDDevice {
public:
    static constexpr std::uint8_t kInEndpoint = 0x81;
    static constexpr std::uint8_t kOutEndpoint = 0x02;

    // Plugs the device into the testbed.
    EmulatedHIDDevice(USBTestbed& testbed, EmulatedHIDSpec spec);

    VirtualUSBDevice& device() const { return *device_; }

    // An input report that the device sends on its own, delivered in order
    // to the host's next interrupt-IN requests.
    void sendInputReport(std::vector<std::uint8_t> report);
    // The output reports that arrived, id byte first, in arrival order.
    std::vector<std::vector<std::uint8_t>> outputReports() const;
    // Whether the host reads the interrupt-IN endpoint.
    bool waitUntilListening(std::chrono::milliseconds timeout) const;

private:
    std::shared_ptr<VirtualUSBDevice> device_;
};

}  // namespace VQ::Kestrel2::Testing
