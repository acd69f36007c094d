/*
 * Presents a HID device on the testbed's virtual bus and builds the two fixed-size pages a test
 * can give it as feature reports. Reports from the spec are stored once the device is plugged in;
 * input reports are queued and output reports read back through the same device.
 */
#include "kestrel2/usb/testing/emulated_hid_device.hpp"

#include <algorithm>

namespace VQ::Kestrel2::Testing {

namespace {

constexpr std::size_t kPageSize = 32;
constexpr std::uint8_t kFactoryPage = 0xD8;
constexpr std::uint8_t kSerialPage = 0xD9;

DeviceSpec deviceSpec(EmulatedHIDSpec const& hid)
{
    DeviceSpec spec;
    spec.vendorId = hid.vendorId;
    spec.productId = hid.productId;
    spec.version = hid.version;
    spec.manufacturer = hid.manufacturer;
    spec.product = hid.product;
    spec.serialNumber = hid.serialNumber;
    spec.interfaces.push_back(hidInterface(0, {interruptEndpoint(EmulatedHIDDevice::kInEndpoint),
                                               interruptEndpoint(EmulatedHIDDevice::kOutEndpoint)}));
    return spec;
}

// Writes the low byte first: 0x12345678 becomes 78 56 34 12. The caller must make sure that four
// bytes exist from `at` on.
void putLE32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> factoryPage(std::uint32_t dataStructId, std::uint32_t usbSerial,
                                      std::vector<std::uint8_t> const& dateBytes)
{
    // One id byte precedes the 32 bytes of page data.
    std::vector<std::uint8_t> page(kPageSize + 1, 0);
    page[0] = kFactoryPage;
    putLE32(page, 1, dataStructId);
    putLE32(page, 5, usbSerial);
    // The two ids fill bytes 1 to 8, so the date starts at 9. Bytes after the fourth are dropped,
    // and a shorter date leaves zeros.
    std::copy_n(dateBytes.begin(), std::min<std::size_t>(dateBytes.size(), 4), page.begin() + 9);
    return page;
}

std::vector<std::uint8_t> serialPage(std::string const& serial)
{
    std::vector<std::uint8_t> page(kPageSize + 1, 0);
    page[0] = kSerialPage;
    // Text beyond 32 characters is cut, and a text of exactly 32 leaves no terminating zero.
    std::copy_n(serial.begin(), std::min(serial.size(), kPageSize), page.begin() + 1);
    return page;
}

EmulatedHIDDevice::EmulatedHIDDevice(USBTestbed& testbed, EmulatedHIDSpec spec) : device_(testbed.plug(deviceSpec(spec)))
{
    for (auto const& [id, bytes] : spec.inputReports)
        device_->setReport(VirtualUSBDevice::kInputReport, id, bytes);
    for (auto const& [id, bytes] : spec.featureReports)
        device_->setReport(VirtualUSBDevice::kFeatureReport, id, bytes);
}

void EmulatedHIDDevice::sendInputReport(std::vector<std::uint8_t> report)
{
    device_->queueIn(kInEndpoint, std::move(report));
}

std::vector<std::vector<std::uint8_t>> EmulatedHIDDevice::outputReports() const
{
    return device_->outTransfers(kOutEndpoint);
}

bool EmulatedHIDDevice::waitUntilListening(std::chrono::milliseconds timeout) const
{
    // One pending IN request is enough to show that the host is reading.
    return device_->waitForPendingIn(kInEndpoint, 1, timeout);
}

}  // namespace VQ::Kestrel2::Testing
