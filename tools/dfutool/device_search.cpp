#include "dfutool/device_search.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

namespace dfutool {

namespace {

using VQ::Kestrel2::DFUDevice;
using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceInfo;
using VQ::Kestrel2::USBDeviceOSHandle;

using Devices = std::vector<std::unique_ptr<DFUDevice>>;

bool isKnownProduct(std::uint16_t productId)
{
    // A device in DFU mode is known under its application id.
    if (productId & 0x0002)
        productId &= 0xFFF0;
    return USBDeviceDB::getDeviceFilter(productId, VQ::Kestrel2::eUSBDeviceTypeVendor) != nullptr;
}

void enumerate(USBDeviceFilter const& filter, Options const& options, bool knownProductsOnly, Devices& devices)
{
    VQ::Kestrel2::USBDeviceFactory factory;
    factory.setCallbacks(
        [&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            USBDeviceInfo info;
            if (!DFUDevice::getDeviceInfoForOSHandle(handle, info, true))
                return;
            if (knownProductsOnly && !isKnownProduct(info.productId))
                return;
            if (!options.serial.empty() && info.serialNumber != options.serial)
                return;
            auto device = std::make_unique<DFUDevice>();
            if (device->connect(handle))
                devices.push_back(std::move(device));
        },
        nullptr);
    factory.initWithDeviceFilter(filter, false);
}

}  // namespace

Devices findDevices(Options const& options)
{
    Devices devices;
    if (!options.deviceFilter) {
        enumerate(USBDeviceDB::VQUSBDevices, options, true, devices);
        return devices;
    }
    enumerate(*options.deviceFilter, options, false, devices);
    if (devices.empty()) {
        USBDeviceFilter inDFUMode = *options.deviceFilter;
        inDFUMode.productId = static_cast<std::uint16_t>((inDFUMode.productId & 0xFFFC) | 2);
        enumerate(inDFUMode, options, false, devices);
    }
    return devices;
}

}  // namespace dfutool
