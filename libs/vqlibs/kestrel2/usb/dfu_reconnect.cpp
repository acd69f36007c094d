// The wait for a device that re-enumerates in DFU mode after a detach.

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/dfu_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

namespace VQ::Kestrel2 {

namespace {

using namespace std::chrono_literals;

constexpr auto kDetachSettle = 2500ms;
constexpr auto kRoundWait = 1s;
constexpr unsigned kRounds = 15;

// Connects `device` to a found device when it is not connected yet and the
// serial number is the kept one (or none was kept).
void reconnect(DFUDevice& device, std::string const& serialNumber, USBDeviceOSHandle const& handle)
{
    if (device.isConnected())
        return;
    if (!serialNumber.empty()) {
        USBDeviceInfo found;
        if (!USBDevice::getDeviceInfoForOSHandle(handle, found, true) || found.serialNumber != serialNumber)
            return;
    }
    // A device without a DFU interface is no candidate.
    if (!device.connect(handle))
        device.disconnect();
}

}  // namespace

bool DFUDevice::reconnectInDFUMode()
{
    if (isConnected() && mode == eModeDFU)
        return true;

    const USBDeviceInfo kept = getUSBDeviceInfo();
    USBDeviceFilter const* tableFilter =
        USBDeviceDB::getDeviceFilter(kept.vendorId, kept.productId, eUSBDeviceTypeVendor);
    USBDeviceFilter filter = tableFilter ? *tableFilter : USBDeviceDB::VQUSBDevices;
    filter.productId = static_cast<std::uint16_t>((kept.productId & 0xFFF0) | 2);

    if (isConnected()) {
        disconnect();
        wait(kDetachSettle);
    }
    USBDeviceFactory factory;
    factory.setCallbacks(
        [this, &kept](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            reconnect(*this, kept.serialNumber, handle);
        },
        nullptr);
    for (unsigned round = 0; round < kRounds && !isConnected(); ++round) {
        wait(kRoundWait);
        factory.initWithDeviceFilter(filter, false);
    }
    return isConnected();
}

}  // namespace VQ::Kestrel2
