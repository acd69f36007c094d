#pragma once

#include "kestrel2/usb/testing/usb_testbed.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace VQ::Kestrel2::Testing {

// What a device of the maker answers to the maker's vendor requests. An
// answer of nullopt stalls the request.
struct EmulatedVendorSpec {
    DeviceSpec device;
    // IN 0xB3 by wIndex: 0 the production date (8 bytes, seconds since 1970
    // in the first four, least significant first), 1 the flash id (most
    // significant byte first), 2 the hardware revision, 0x1C + i firmware
    // version i (least significant byte first; indexes past the list stall).
    std::optional<std::vector<std::uint8_t>> productionDate =
        std::vector<std::uint8_t>{0x80, 0x8E, 0x4F, 0x64, 0, 0, 0, 0};  // 2023/05/01 10:03:44
    std::optional<std::vector<std::uint8_t>> flashId = std::vector<std::uint8_t>{'s', 't', '3', '2'};
    std::optional<std::vector<std::uint8_t>> hardwareRevision = std::vector<std::uint8_t>{3};
    std::vector<std::vector<std::uint8_t>> firmwareVersions = {{0x07, 0x02}, {0x10, 0x01}};
    // IN 0xDD.
    std::optional<std::vector<std::uint8_t>> deviceId = std::vector<std::uint8_t>{42};
    // OUT 0xB2 (wValue 1: on).
    bool hasUSBLED = true;
    // The blocks of IN 0x12 (user data) and IN and OUT 0x13 (device data),
    // read and written at the offset in wIndex. Reads deliver at most the
    // first `...Delivered` bytes of a block; parts beyond give empty replies.
    std::vector<std::uint8_t> userData = std::vector<std::uint8_t>(256);
    std::vector<std::uint8_t> deviceData = std::vector<std::uint8_t>(256);
    std::size_t userDataDelivered = 256;
    std::size_t deviceDataDelivered = 256;
    // Device-data writes: acknowledged but not stored; or stalling after
    // this many were taken.
    bool dropsDeviceDataWrites = false;
    std::optional<unsigned> deviceDataWritesBeforeStall;
    // Every other vendor request stalls, unless this is set.
    bool acceptsUnknownRequests = false;
};

// A device of the maker on the testbed that answers the vendor requests of
// the USB tool's self test and keeps its two data blocks.
class EmulatedVendorDevice {
public:
    // Plugs the device into the testbed.
    EmulatedVendorDevice(USBTestbed& testbed, EmulatedVendorSpec spec);

    VirtualUSBDevice& device() const { return *device_; }
    std::vector<std::uint8_t> userData() const;
    std::vector<std::uint8_t> deviceData() const;
    bool isUSBLEDOn() const;

private:
    struct State;

    std::shared_ptr<VirtualUSBDevice> device_;
    std::shared_ptr<State> state_;
};

}  // namespace VQ::Kestrel2::Testing
