#include "kestrel2/usb/usb_device_factory.hpp"

#include "kestrel2/usb/libusb_device_monitor.hpp"
#include "kestrel2/usb/usb_device.hpp"

#include <condition_variable>
#include <map>
#include <mutex>

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint8_t kHIDClass = 3;

bool hasHIDInterface(libusb_config_descriptor const* config)
{
    if (!config)
        return false;
    for (int i = 0; i < config->bNumInterfaces; ++i)
        for (int a = 0; a < config->interface[i].num_altsetting; ++a)
            if (config->interface[i].altsetting[a].bInterfaceClass == kHIDClass)
                return true;
    return false;
}

// Lets the monitor's slots into a factory only while it is enumerating, and
// lets deInit wait until the slots already inside have left, so that no
// callback runs after deInit (or the factory's destructor) has returned.
class SlotGate {
public:
    class Pass {
    public:
        explicit Pass(SlotGate* gate) : gate_(gate) {}
        Pass(Pass&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
        ~Pass()
        {
            if (gate_)
                gate_->leave();
        }
        explicit operator bool() const { return gate_ != nullptr; }

    private:
        SlotGate* gate_;
    };

    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    Pass enter()
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return Pass(nullptr);
        ++inside_;
        return Pass(this);
    }
    void closeAndWait()
    {
        std::unique_lock lock(mutex_);
        open_ = false;
        left_.wait(lock, [this] { return inside_ == 0; });
    }

private:
    void leave()
    {
        std::lock_guard lock(mutex_);
        if (--inside_ == 0)
            left_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable left_;
    bool open_ = false;
    unsigned inside_ = 0;
};

}  // namespace

class USBDeviceFactory::OSImpl {
public:
    explicit OSImpl(USBDeviceFactory& owner) : owner_(owner) {}
    ~OSImpl() { deInit(); }

    bool initWithDeviceFilter(USBDeviceFilter const& filter, bool keepRunning)
    {
        filter_ = filter;
        auto& monitor = LibUSBDeviceMonitor::instance();
        gate_->open();
        if (keepRunning) {
            auto gate = gate_;
            addedConnection_ = monitor.connectDeviceAdded(
                [this, gate](LibUSBDevicePtr const& device, DeviceCacheEntry const& entry) {
                    if (const auto pass = gate->enter())
                        onDeviceAdded(device, entry);
                },
                true);
            removedConnection_ = monitor.connectDeviceRemoved([this, gate](LibUSBDevicePtr const& device) {
                if (const auto pass = gate->enter())
                    onDeviceRemoved(device);
            });
        } else {
            monitor.forEachCachedDevice(
                [this](LibUSBDevicePtr const& device, DeviceCacheEntry const& entry) { onDeviceAdded(device, entry); });
        }
        return true;
    }

    void deInit()
    {
        addedConnection_.disconnect();
        removedConnection_.disconnect();
        gate_->closeAndWait();
        std::lock_guard lock(presentMutex_);
        presentDevices_.clear();
    }

private:
    void onDeviceAdded(LibUSBDevicePtr const& device, DeviceCacheEntry const& entry)
    {
        if (filter_.vendorId != 0 && filter_.vendorId != entry.deviceDescriptor.idVendor)
            return;
        if (filter_.productId != 0 && filter_.productId != entry.deviceDescriptor.idProduct)
            return;
        if (filter_.type == eUSBDeviceTypeHID && !hasHIDInterface(entry.configuration.get()))
            return;
        libusb_device_handle* raw = nullptr;
        if (libusb_open(device.get(), &raw) != LIBUSB_SUCCESS)
            return;
        const USBDeviceOSHandle handle(adoptDeviceHandle(raw));
        {
            std::lock_guard lock(presentMutex_);
            presentDevices_[device] = handle.shared();
        }
        if (owner_.deviceAdded_)
            owner_.deviceAdded_(handle, filter_);
    }

    void onDeviceRemoved(LibUSBDevicePtr const& device)
    {
        std::shared_ptr<libusb_device_handle> handle;
        {
            std::lock_guard lock(presentMutex_);
            const auto found = presentDevices_.find(device);
            if (found == presentDevices_.end())
                return;
            handle = std::move(found->second);
            presentDevices_.erase(found);
        }
        if (owner_.deviceRemoved_ && handle)
            owner_.deviceRemoved_(USBDeviceOSHandle(handle), filter_);
    }

    USBDeviceFactory& owner_;
    USBDeviceFilter filter_;
    // Touched by the calling thread (first pass, deInit) and the event thread.
    std::mutex presentMutex_;
    std::map<LibUSBDevicePtr, std::shared_ptr<libusb_device_handle>> presentDevices_;
    SignalConnection addedConnection_;
    SignalConnection removedConnection_;
    // Shared with the slots, which may outlive this object in a signal's copy.
    std::shared_ptr<SlotGate> gate_ = std::make_shared<SlotGate>();
};

USBDeviceFactory::USBDeviceFactory() : osImpl_(std::make_unique<OSImpl>(*this)) {}

USBDeviceFactory::~USBDeviceFactory()
{
    deInit();
    osImpl_.reset();
}

void USBDeviceFactory::setCallbacks(Callback added, Callback removed)
{
    deviceAdded_ = std::move(added);
    deviceRemoved_ = std::move(removed);
}

bool USBDeviceFactory::initWithDeviceFilter(USBDeviceFilter const& filter, bool keepRunning)
{
    if (initialised_) {
        initialised_ = false;
        osImpl_->deInit();
    }
    initialised_ = osImpl_->initWithDeviceFilter(filter, keepRunning);
    if (!keepRunning)
        osImpl_->deInit();
    return initialised_;
}

void USBDeviceFactory::deInit()
{
    initialised_ = false;
    osImpl_->deInit();
}

bool USBDeviceFactory::getDeviceInfoForOSHandleWithFilter(USBDeviceOSHandle const& handle,
                                                          USBDeviceFilter const& /*filter*/, USBDeviceInfo& info,
                                                          bool withStrings)
{
    return USBDevice::getDeviceInfoForOSHandle(handle, info, withStrings);
}

bool USBDeviceFilter::getDeviceInfoForOSHandle(USBDeviceOSHandle const& handle, USBDeviceInfo& info,
                                               bool withStrings) const
{
    return USBDeviceFactory::getDeviceInfoForOSHandleWithFilter(handle, *this, info, withStrings);
}

}  // namespace VQ::Kestrel2
