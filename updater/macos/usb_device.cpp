// USBDevice in the updater's macOS build.

#include "kestrel2/usb/usb_device.hpp"

#include "macos/io_return_text.hpp"
#include "macos/usb_device_os_impl.hpp"
#include "macos/usb_identity.hpp"

namespace VQ::Kestrel2 {

// OS layer

USBDevice::OSImpl::OSImpl(MacOS::MacPlatform& platform) : platform_(platform) {}

USBDevice::OSImpl::~OSImpl()
{
    disconnect();
}

bool USBDevice::OSImpl::connect(unsigned service)
{
    std::lock_guard lock(mutex_);
    auto interface = MacOS::openDeviceInterface(platform_, service);
    if (!interface)
        return false;
    platform_.retain(service);
    if (service_ != 0)
        platform_.release(service_);
    service_ = service;
    interface_ = std::move(interface);
    configuration_.clear();
    return true;
}

void USBDevice::OSImpl::disconnect()
{
    std::lock_guard lock(mutex_);
    interface_.reset();
    configuration_.clear();
    if (service_ != 0)
        platform_.release(service_);
    service_ = 0;
}

bool USBDevice::OSImpl::getDeviceInfo(USBDeviceInfo& info) const
{
    std::lock_guard lock(mutex_);
    return interface_ && MacOS::readInterfaceIdentity(*interface_, info, true);
}

USBDevice::Status USBDevice::OSImpl::controlTransfer(Request& request, unsigned timeoutMs)
{
    std::lock_guard lock(mutex_);
    if (!interface_)
        return kStatusNotConnected;
    return timeoutMs == 0 ? interface_->deviceRequest(request)
                          : interface_->deviceRequestTimed(request, timeoutMs, timeoutMs);
}

std::uint8_t const* USBDevice::OSImpl::configurationBytes(std::uint32_t& size)
{
    std::lock_guard lock(mutex_);
    size = 0;
    if (!interface_)
        return nullptr;
    if (configuration_.empty() && !interface_->configurationDescriptor(0, configuration_))
        return nullptr;
    size = static_cast<std::uint32_t>(configuration_.size());
    return configuration_.data();
}

bool USBDevice::OSImpl::getDescriptorString(std::uint8_t index, std::string& text)
{
    std::lock_guard lock(mutex_);
    return interface_ && MacOS::readDescriptorString(*interface_, index, text);
}

// Device

USBDevice::USBDevice() : USBDevice(std::make_unique<OSImpl>(MacOS::systemPlatform()), eUSBDeviceTypeUSB) {}

USBDevice::USBDevice(std::unique_ptr<OSImpl> osImpl, eUSBDeviceType type) : osImpl_(std::move(osImpl)), type_(type) {}

USBDevice::~USBDevice() = default;

std::recursive_mutex& USBDevice::osMutex() const
{
    return osImpl_->mutex();
}

void USBDevice::destroyOSImpl()
{
    osImpl_.reset();
}

bool USBDevice::connect(USBDeviceOSHandle const& handle)
{
    std::lock_guard lock(osImpl_->mutex());
    connected_ = osImpl_->connect(handle.service());
    if (!connected_)
        return false;
    osHandle_ = handle;
    info_ = USBDeviceInfo();
    osImpl_->getDeviceInfo(info_);
    postConnect();
    return connected_;
}

void USBDevice::disconnect()
{
    std::lock_guard lock(osImpl_->mutex());
    osHandle_ = USBDeviceOSHandle();
    connected_ = false;
    osImpl_->disconnect();
}

USBDevice::Status USBDevice::controlTransfer(Request& request, unsigned timeoutMs)
{
    return osImpl_->controlTransfer(request, timeoutMs);
}

void USBDevice::postConnect() {}

std::uint8_t const* USBDevice::getConfigurationDescriptor(std::uint32_t& size)
{
    return osImpl_->configurationBytes(size);
}

bool USBDevice::getDescriptorString(std::uint8_t index, std::string& text)
{
    return osImpl_->getDescriptorString(index, text);
}

char const* USBDevice::statusAsString(Status status)
{
    return MacOS::ioReturnText(status);
}

bool USBDevice::getDeviceInfoForOSHandle(USBDeviceOSHandle const& handle, USBDeviceInfo& info, bool withStrings)
{
    return handle && MacOS::readServiceIdentity(MacOS::systemPlatform(), handle.service(), info, withStrings);
}

}  // namespace VQ::Kestrel2
