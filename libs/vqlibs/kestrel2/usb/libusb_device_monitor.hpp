#pragma once

#include "kestrel2/usb/signal.hpp"

#include <libusb.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace VQ::Kestrel2 {

// A libusb device holding one libusb reference for all its copies.
using LibUSBDevicePtr = std::shared_ptr<libusb_device>;
LibUSBDevicePtr makeLibUSBDevicePtr(libusb_device* device);

struct ConfigDescriptorDeleter {
    void operator()(libusb_config_descriptor* descriptor) const { libusb_free_config_descriptor(descriptor); }
};
using ConfigDescriptorPtr = std::unique_ptr<libusb_config_descriptor, ConfigDescriptorDeleter>;

// What the monitor knows of a present device, read once on arrival.
struct DeviceCacheEntry {
    libusb_device_descriptor deviceDescriptor{};
    ConfigDescriptorPtr configuration;  // the active configuration
    std::string manufacturer;           // string descriptors; empty when absent or unreadable
    std::string product;
    std::string serialNumber;
};

// The process-wide hot-plug monitor. It registers with libusb for every
// arrival and departure, opens each arriving device once on the libusb event
// thread, caches its descriptors and strings, and publishes arrivals and
// departures. Identity queries are answered from the cache without USB
// traffic.
class LibUSBDeviceMonitor {
public:
    using ArrivalSignal = Signal<LibUSBDevicePtr const&, DeviceCacheEntry const&>;
    using DepartureSignal = Signal<LibUSBDevicePtr const&>;

    // The monitor, created on first use: it registers with libusb and waits up
    // to 5 seconds until the devices present have been read.
    static LibUSBDeviceMonitor& instance();

    ~LibUSBDeviceMonitor();
    LibUSBDeviceMonitor(LibUSBDeviceMonitor const&) = delete;
    LibUSBDeviceMonitor& operator=(LibUSBDeviceMonitor const&) = delete;

    // With `notifyExisting` the slot is first called for every cached device,
    // on the calling thread and under the cache mutex.
    SignalConnection connectDeviceAdded(ArrivalSignal::Slot slot, bool notifyExisting);
    SignalConnection connectDeviceRemoved(DepartureSignal::Slot slot);

    // The recursive cache mutex; it may be taken while a device's OS-layer
    // mutex is held, never the other way round.
    std::recursive_mutex& cacheMutex() const { return cacheMutex_; }

    // Calls fn(entry) under the cache mutex and returns its result; false when
    // the device is not cached.
    template <class Fn>
    bool withCacheEntry(libusb_device* device, Fn&& fn) const
    {
        std::lock_guard lock(cacheMutex_);
        const auto found = cache_.find(device);
        return found != cache_.end() && fn(found->second);
    }

    // Calls fn(device, entry) for every cached device, in cache order, under
    // the cache mutex.
    template <class Fn>
    void forEachCachedDevice(Fn&& fn) const
    {
        std::lock_guard lock(cacheMutex_);
        for (auto const& [device, entry] : cache_)
            fn(device, entry);
    }

private:
    // Orders by device pointer; lookups by raw pointer.
    struct DeviceOrder {
        using is_transparent = void;
        static libusb_device* raw(LibUSBDevicePtr const& device) { return device.get(); }
        static libusb_device* raw(libusb_device* device) { return device; }
        template <class A, class B>
        bool operator()(A const& a, B const& b) const
        {
            return raw(a) < raw(b);
        }
    };

    LibUSBDeviceMonitor();
    static int LIBUSB_CALL hotplug(libusb_context* context, libusb_device* device, libusb_hotplug_event event,
                                   void* user);
    void deviceAdded(LibUSBDevicePtr const& device);
    void deviceRemoved(LibUSBDevicePtr const& device);
    static std::optional<DeviceCacheEntry> readDeviceCacheEntry(libusb_device* device, libusb_device_handle* handle);
    static std::string readStringDescriptor(libusb_device_handle* handle, std::uint8_t index);

    libusb_hotplug_callback_handle callbackHandle_ = 0;
    bool registered_ = false;
    ArrivalSignal arrived_;
    DepartureSignal departed_;
    mutable std::recursive_mutex cacheMutex_;
    std::map<LibUSBDevicePtr, DeviceCacheEntry, DeviceOrder> cache_;
};

}  // namespace VQ::Kestrel2
