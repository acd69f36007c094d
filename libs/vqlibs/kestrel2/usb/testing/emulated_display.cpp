/*
 * Presents a display device on the testbed's virtual USB bus and lets a test see what the host
 * sent to it. The spec becomes a device descriptor, the constructor plugs that in, and one feature
 * report per display is then stored in the device. The device holds all later state: reports and
 * transfers are read back from it, so a report the host has changed shows up in the next query.
 */
#include "kestrel2/usb/testing/emulated_display.hpp"

namespace VQ::Kestrel2::Testing {

namespace {

constexpr std::uint8_t kBulkDisplaySubclass = 0xBD;
constexpr std::uint8_t kSetReport = 0x09;
constexpr std::uint8_t kClassInterfaceOut = 0x21;

DeviceSpec deviceSpec(EmulatedDisplaySpec const& display)
{
    DeviceSpec spec;
    spec.vendorId = display.vendorId;
    spec.productId = display.productId;
    spec.version = display.version;
    spec.manufacturer = display.manufacturer;
    spec.product = display.product;
    spec.serialNumber = display.serialNumber;
    // The HID interface is present in both variants; only the bulk pipe on interface 1 depends on
    // the spec.
    spec.interfaces.push_back(
        hidInterface(0, {interruptEndpoint(0x81), interruptEndpoint(EmulatedDisplay::kHIDOutEndpoint)}));
    if (display.bulk)
        spec.interfaces.push_back(
            vendorInterface(1, kBulkDisplaySubclass, {bulkEndpoint(EmulatedDisplay::kBulkOutEndpoint)}));
    return spec;
}

}  // namespace

std::vector<std::uint8_t> displayFeatureReport(unsigned index, EmulatedDisplaySpec const& spec)
{
    // Sizes go low byte first: width 480 (0x01E0) is stored as E0 01, height 272 (0x0110) as 10
    // 01.
    return {std::uint8_t(EmulatedDisplay::kFeatureReportId + index),
            std::uint8_t(spec.width),
            std::uint8_t(spec.width >> 8),
            std::uint8_t(spec.height),
            std::uint8_t(spec.height >> 8),
            spec.bitDepth,
            spec.dataFormat,
            0,  // orientation
            spec.backlight,
            spec.contrast,
            0};  // inverted
}

EmulatedDisplay::EmulatedDisplay(USBTestbed& testbed, EmulatedDisplaySpec spec)
    : device_(testbed.plug(deviceSpec(spec)))
{
    // Ids count up from 0xF8 and must fit one byte, which leaves room for eight displays (0xF8 to
    // 0xFF).
    for (unsigned index = 0; index < spec.displayCount; ++index)
        device_->setReport(VirtualUSBDevice::kFeatureReport, std::uint8_t(kFeatureReportId + index),
                           displayFeatureReport(index, spec));
}

std::vector<std::uint8_t> EmulatedDisplay::featureReport(unsigned index) const
{
    // An id without a stored report yields an empty vector.
    return device_->report(VirtualUSBDevice::kFeatureReport, std::uint8_t(kFeatureReportId + index))
        .value_or(std::vector<std::uint8_t>{});
}

void EmulatedDisplay::keepOnSet(std::uint8_t byteIndex, std::uint8_t value)
{
    // A raw pointer is captured because a shared_ptr inside the device's own handler would keep
    // the device alive.
    VirtualUSBDevice* device = device_.get();
    device_->setControlHandler([device, byteIndex, value](ControlSetup const& setup,
                                                          std::span<std::uint8_t const> out) -> std::optional<ControlReply> {
        // The high byte of wValue is the report type and the low byte the report id, so 0x03F8
        // addresses feature report 0xF8.
        const bool setsFeature = setup.requestType == kClassInterfaceOut && setup.request == kSetReport
                                 && (setup.value >> 8) == VirtualUSBDevice::kFeatureReport;
        if (!setsFeature)
            return std::nullopt;
        std::vector<std::uint8_t> kept(out.begin(), out.end());
        // An index past the end leaves the report as sent.
        if (byteIndex < kept.size())
            kept[byteIndex] = value;
        device->setReport(VirtualUSBDevice::kFeatureReport, std::uint8_t(setup.value), std::move(kept));
        // The empty reply reports success, so the host learns of the kept value only by reading
        // the report back.
        return ControlReply::withData({});
    });
}

std::vector<std::vector<std::uint8_t>> EmulatedDisplay::bulkTransfers() const
{
    return device_->outTransfers(kBulkOutEndpoint);
}

std::vector<std::vector<std::uint8_t>> EmulatedDisplay::outputReports() const
{
    return device_->outTransfers(kHIDOutEndpoint);
}

}  // namespace VQ::Kestrel2::Testing
