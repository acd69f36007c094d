#include "displaytool/commands.hpp"

#include "displaytool/lua_scripting.hpp"
#include "displaytool/picture_write.hpp"
#include "displaytool/segment_write.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/displays/generic_hid.hpp"
#include "kestrel2/usb/hid_device.hpp"
#include "toollua/interpreter.hpp"

#include <cstdio>
#include <iostream>
#include <memory>

namespace displaytool {

bool deviceFound = false;

namespace {

using VQ::Kestrel2::Display::DisplayInfo;
using VQ::Kestrel2::Display::GenericHID;

std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

void printInfo(VQ::Kestrel2::USBDeviceInfo const& device, GenericHID const& display)
{
    const unsigned version = device.version;
    std::cout << hex4(device.vendorId) << " - " << hex4(device.productId) << '\n'
              << device.manufacturer << '\n'
              << device.product << '\n'
              << device.serialNumber << '\n'
              << "Firmware Rev. ";
    if (version < 256)
        std::cout << version << ", ";
    std::cout << hex4(version) << ", " << (version >> 8) << '.' << char('0' + ((version >> 4) & 0xF)) << '.'
              << char('0' + (version & 0xF)) << "\n\n";
    display.info().print(std::cout);
    std::cout << "Bulk Display: " << (display.hasBulkDisplay() ? "Yes" : "No") << "\n\n";
}

bool write(Options const& options, std::uint16_t productId, GenericHID& display)
{
    auto const* entry = VQ::Kestrel2::USBDeviceDB::getEntry(productId);
    if (entry && entry->bulkDisplay != 0 && !display.hasBulkDisplay()) {
        std::cerr << "ERROR: cannot connect to bulk display!\n\n";
        return false;
    }
    if (display.info().dataFormat() == VQ::Kestrel2::Display::kCustom)
        return writeSegmentText(options, display);
    return writePicture(options, display);
}

// Sends the setting, reads the display information back and tells whether
// the display took it.
bool applySetting(Options const& options, GenericHID& display)
{
    const auto sent = std::uint8_t(options.command == SetFormat ? options.dataFormat : options.value);
    if (options.command == SetFormat)
        display.setDataFormat(sent);
    else if (options.command == SetBacklight)
        display.setBacklight(sent);
    else
        display.setContrast(sent);
    display.readDisplayInfo();
    const DisplayInfo info = display.info();
    const std::uint8_t read = options.command == SetFormat      ? std::uint8_t(info.dataFormat())
                              : options.command == SetBacklight ? info.backlight()
                                                                : info.contrast();
    if (read == sent) {
        std::cout << "SUCCESS.\n";
        return true;
    }
    std::cout << "ERROR.\n\n";
    info.print(std::cout);
    return false;
}

bool runLua(Options const& options, GenericHID& display)
{
    if (!display.hasBulkDisplay()) {
        std::cerr << "ERROR: no bulk display interface found!\n";
        return false;
    }
    toollua::openState([&display](lua_State* L) { registerDisplayScripting(L, display); });
    const bool ran = toollua::runScriptFile(options.fileName);
    toollua::closeState();
    return ran;
}

bool runOn(Options const& options, VQ::Kestrel2::USBDeviceInfo const& device, GenericHID& display)
{
    switch (options.command) {
    case Info: printInfo(device, display); return true;
    case Write: return write(options, device.productId, display);
    case SetFormat:
    case SetBacklight:
    case SetContrast: return applySetting(options, display);
    case RunLua: return runLua(options, display);
    case None:
    case Help: break;
    }
    return true;
}

}  // namespace

bool runCommand(Options const& options, VQ::Kestrel2::USBDeviceOSHandle const& handle)
{
    if (!options.serial.empty()) {
        VQ::Kestrel2::USBDeviceInfo info;
        if (!VQ::Kestrel2::USBDevice::getDeviceInfoForOSHandle(handle, info, true) || info.serialNumber != options.serial)
            return true;
    }
    auto device = std::make_unique<VQ::Kestrel2::HIDDevice>();
    if (!device->connect(handle)) {
        std::cerr << "error connecting to device!\n";
        return false;
    }
    deviceFound = true;
    GenericHID display(std::uint8_t(options.displayIndex));
    display.setHIDDevice(device.get());
    display.connect(nullptr);
    bool done = false;
    if (display.info().isValid())
        done = runOn(options, device->getUSBDeviceInfo(), display);
    else
        std::cerr << "ERROR: could not connect to display!\n";
    device->disconnect();
    display.disconnect();
    device.reset();
    return done;
}

}  // namespace displaytool
