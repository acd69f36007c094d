// USBDeviceFactory in the updater's macOS build.

#include "kestrel2/usb/usb_device_factory.hpp"

#include "macos/service_enumerator.hpp"

namespace VQ::Kestrel2 {

// Reports the enumeration's services to the factory's callbacks as handles.
class USBDeviceFactory::OSImpl {
public:
    OSImpl(USBDeviceFactory& owner, MacOS::MacPlatform& platform) : enumerator(platform)
    {
        enumerator.setCallbacks(
            [&owner](MacOS::IOObject service, USBDeviceFilter const& filter) {
                if (owner.deviceAdded_)
                    owner.deviceAdded_(USBDeviceOSHandle(service), filter);
            },
            [&owner](MacOS::IOObject service, USBDeviceFilter const& filter) {
                if (owner.deviceRemoved_)
                    owner.deviceRemoved_(USBDeviceOSHandle(service), filter);
            });
    }

    MacOS::ServiceEnumerator enumerator;
};

USBDeviceFactory::USBDeviceFactory() : osImpl_(std::make_unique<OSImpl>(*this, MacOS::systemPlatform())) {}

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
    const bool started = osImpl_->enumerator.initWithDeviceFilter(filter, keepRunning);
    initialised_ = started && keepRunning;
    return started;
}

void USBDeviceFactory::deInit()
{
    initialised_ = false;
    osImpl_->enumerator.deInit();
}

bool USBDeviceFactory::getDeviceInfoForOSHandleWithFilter(USBDeviceOSHandle const& handle,
                                                          USBDeviceFilter const& filter, USBDeviceInfo& info,
                                                          bool withStrings)
{
    return MacOS::ServiceEnumerator::getDeviceInfoForOSHandleWithFilter(MacOS::systemPlatform(), handle.service(),
                                                                        filter, info, withStrings);
}

bool USBDeviceFilter::getDeviceInfoForOSHandle(USBDeviceOSHandle const& handle, USBDeviceInfo& info,
                                               bool withStrings) const
{
    return USBDeviceFactory::getDeviceInfoForOSHandleWithFilter(handle, *this, info, withStrings);
}

}  // namespace VQ::Kestrel2
