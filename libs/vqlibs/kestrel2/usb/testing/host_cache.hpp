#pragma once

#include "kestrel2/usb/libusb_device_monitor.hpp"
#include "vqcore/testing/eventually.hpp"

#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>

// For tests that drive emulated devices and the host library in one process:
// the host learns of arrivals and departures on its event thread.
namespace VQ::Kestrel2::Testing {

// The bus addresses of the devices in the host's device cache.
inline std::set<std::uint8_t> cachedAddresses()
{
    std::set<std::uint8_t> addresses;
    LibUSBDeviceMonitor::instance().forEachCachedDevice([&](LibUSBDevicePtr const& device, DeviceCacheEntry const&) {
        addresses.insert(libusb_get_device_address(device.get()));
    });
    return addresses;
}

// Waits until the cache holds every address of `present` and none of
// `gone`; false after `timeout`.
inline bool waitForHostCache(std::set<std::uint8_t> const& present, std::set<std::uint8_t> const& gone = {},
                             std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    return vq::testing::eventually(
        [&] {
            const auto cached = cachedAddresses();
            return std::includes(cached.begin(), cached.end(), present.begin(), present.end()) &&
                   std::none_of(gone.begin(), gone.end(), [&](std::uint8_t address) { return cached.contains(address); });
        },
        timeout);
}

}  // namespace VQ::Kestrel2::Testing
