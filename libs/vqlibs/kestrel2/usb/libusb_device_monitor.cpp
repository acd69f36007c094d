#include "kestrel2/usb/libusb_device_monitor.hpp"

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/libusb_instance.hpp"
#include "kestrel2/usb/usb_device_os_handle.hpp"
#include "kestrel2/usb/usb_device_os_impl.hpp"

#include <array>
#include <chrono>
#include <mutex>
#include <thread>

namespace VQ::Kestrel2 {

namespace {
constexpr std::uint64_t kEnumerationWaitMicroseconds = 5000000;
// The monitor that hot-plug callbacks may post to. libusb may still be inside
// a callback when deregistering returns; the monitor's destructor clears this
// under the mutex, so that no callback posts to it once it has drained the
// queue. Both outlive the monitor.
std::mutex hotplugMutex;
LibUSBDeviceMonitor* hotplugTarget = nullptr;
// Sleeps before each retry of an open refused with an access error (udev may
// not have set the node's permissions yet).
constexpr std::array<int, 8> kAccessRetryDelaysMs = {1, 2, 2, 5, 10, 20, 30, 30};
}  // namespace

LibUSBDevicePtr makeLibUSBDevicePtr(libusb_device* device)
{
    return LibUSBDevicePtr(libusb_ref_device(device), [](libusb_device* d) { libusb_unref_device(d); });
}

LibUSBDeviceMonitor& LibUSBDeviceMonitor::instance()
{
    static LibUSBDeviceMonitor monitor;
    return monitor;
}

LibUSBDeviceMonitor::LibUSBDeviceMonitor()
{
    auto& libusb = LibUSB::Instance::instance();
    {
        // Registering reports the devices already attached.
        std::lock_guard lock(hotplugMutex);
        hotplugTarget = this;
    }
    const int rc = libusb_hotplug_register_callback(
        libusb.context(),
        static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        LIBUSB_HOTPLUG_ENUMERATE, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
        &LibUSBDeviceMonitor::hotplug, this, &callbackHandle_);
    if (rc != LIBUSB_SUCCESS) {
        KESTREL2_TRACE(Logging::error, "%s: libusb_hotplug_register_callback failed %s\n\n", "USBDevice",
                       libusb_error_name(rc));
        std::lock_guard lock(hotplugMutex);
        hotplugTarget = nullptr;
        return;
    }
    registered_ = true;
    // The enumeration posted the devices already attached: let the event
    // thread read them before the first enumeration looks at the cache.
    libusb.waitUntilQueueDrained(kEnumerationWaitMicroseconds);
}

LibUSBDeviceMonitor::~LibUSBDeviceMonitor()
{
    if (!registered_)
        return;
    auto& libusb = LibUSB::Instance::instance();
    libusb_hotplug_deregister_callback(libusb.context(), callbackHandle_);
    {
        std::lock_guard lock(hotplugMutex);
        hotplugTarget = nullptr;
    }
    // Arrivals and departures already posted refer to this monitor: let them
    // finish before the cache and the signals go.
    libusb.waitUntilQueueDrained(kEnumerationWaitMicroseconds);
}

SignalConnection LibUSBDeviceMonitor::connectDeviceAdded(ArrivalSignal::Slot slot, bool notifyExisting)
{
    if (notifyExisting)
        forEachCachedDevice(slot);
    return arrived_.connect(std::move(slot));
}

SignalConnection LibUSBDeviceMonitor::connectDeviceRemoved(DepartureSignal::Slot slot)
{
    return departed_.connect(std::move(slot));
}

int LIBUSB_CALL LibUSBDeviceMonitor::hotplug(libusb_context* /*context*/, libusb_device* device,
                                             libusb_hotplug_event event, void* user)
{
    auto* self = static_cast<LibUSBDeviceMonitor*>(user);
    std::lock_guard lock(hotplugMutex);
    if (self != hotplugTarget)
        return 0;
    LibUSBDevicePtr shared = makeLibUSBDevicePtr(device);
    if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED)
        LibUSB::Instance::instance().postEvent([self, shared] { self->deviceAdded(shared); });
    else if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT)
        LibUSB::Instance::instance().postEvent([self, shared] { self->deviceRemoved(shared); });
    return 0;
}

void LibUSBDeviceMonitor::deviceAdded(LibUSBDevicePtr const& device)
{
    libusb_device_handle* raw = nullptr;
    int rc = libusb_open(device.get(), &raw);
    for (std::size_t retry = 0; rc == LIBUSB_ERROR_ACCESS && retry < kAccessRetryDelaysMs.size(); ++retry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kAccessRetryDelaysMs[retry]));
        rc = libusb_open(device.get(), &raw);
    }
    if (rc != LIBUSB_SUCCESS) {
        KESTREL2_TRACE_CATEGORY(Logging::info, "USBDevice", "%s: deviceAdded: cannot open %p (%d)\n", "USBDevice",
                                static_cast<void*>(device.get()), rc);
        return;
    }
    // Closed (on this thread, in a later pass) when this function returns.
    const auto handle = adoptDeviceHandle(raw);

    std::optional<DeviceCacheEntry> read = readDeviceCacheEntry(device.get(), handle.get());
    if (!read)
        return;
    DeviceCacheEntry const* entry = nullptr;
    {
        std::lock_guard lock(cacheMutex_);
        // A device that arrives again without a departure keeps its first entry.
        entry = &cache_.emplace(device, std::move(*read)).first->second;
    }
    // Only this thread erases entries, so the entry outlives the emission.
    arrived_(device, *entry);
}

void LibUSBDeviceMonitor::deviceRemoved(LibUSBDevicePtr const& device)
{
    departed_(device);
    std::lock_guard lock(cacheMutex_);
    if (const auto found = cache_.find(device.get()); found != cache_.end())
        cache_.erase(found);
}

std::optional<DeviceCacheEntry> LibUSBDeviceMonitor::readDeviceCacheEntry(libusb_device* device,
                                                                           libusb_device_handle* handle)
{
    DeviceCacheEntry entry;
    if (libusb_get_device_descriptor(device, &entry.deviceDescriptor) != LIBUSB_SUCCESS) {
        KESTREL2_TRACE(Logging::error, "%s: libusb_get_device_descriptor failed %p\n\n", "USBDevice",
                       static_cast<void*>(device));
        return std::nullopt;
    }
    libusb_config_descriptor* configuration = nullptr;
    if (libusb_get_active_config_descriptor(device, &configuration) != LIBUSB_SUCCESS) {
        KESTREL2_TRACE(Logging::error, "%s: libusb_get_active_config_descriptor failed %p\n\n", "USBDevice",
                       static_cast<void*>(device));
        return std::nullopt;
    }
    entry.configuration.reset(configuration);
    entry.product = readStringDescriptor(handle, entry.deviceDescriptor.iProduct);
    entry.manufacturer = readStringDescriptor(handle, entry.deviceDescriptor.iManufacturer);
    entry.serialNumber = readStringDescriptor(handle, entry.deviceDescriptor.iSerialNumber);
    return entry;
}

std::string LibUSBDeviceMonitor::readStringDescriptor(libusb_device_handle* handle, std::uint8_t index)
{
    std::string text;
    if (index == 0)
        return text;
    if (const int rc = USBDevice::OSImpl::readDescriptorString(handle, index, text); rc < 0)
        KESTREL2_TRACE(Logging::error, "%s: libusb_get_string_descriptor_ascii failed: %s\n", "USBDevice",
                       libusb_error_name(rc));
    return text;
}

}  // namespace VQ::Kestrel2
