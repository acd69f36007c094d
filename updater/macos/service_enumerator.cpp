#include "macos/service_enumerator.hpp"

#include "macos/audio_driver_identity.hpp"
#include "macos/hid_identity.hpp"
#include "macos/usb_identity.hpp"

#include <string_view>

namespace VQ::Kestrel2::MacOS {

ServiceEnumerator::ServiceEnumerator(MacPlatform& platform) : platform_(platform) {}

ServiceEnumerator::~ServiceEnumerator()
{
    deInit();
}

void ServiceEnumerator::setCallbacks(Callback added, Callback removed)
{
    added_ = std::move(added);
    removed_ = std::move(removed);
}

bool ServiceEnumerator::initWithDeviceFilter(USBDeviceFilter const& filter, bool keepRunning)
{
    if (filter.osClassName.empty())
        return false;
    deInit();
    const bool started = startEnumeration(filter);
    running_ = started && keepRunning;
    if (!running_)
        stopEnumeration();
    return started;
}

void ServiceEnumerator::deInit()
{
    running_ = false;
    stopEnumeration();
}

bool ServiceEnumerator::getDeviceInfoForOSHandleWithFilter(MacPlatform& platform, IOObject service,
                                                          USBDeviceFilter const& filter, USBDeviceInfo& info,
                                                          bool withStrings)
{
    switch (filter.type) {
    case eUSBDeviceTypeUSB:
    case eUSBDeviceTypeVendor: return readServiceIdentity(platform, service, info, withStrings);
    case eUSBDeviceTypeAudio: return getAudioDriverDeviceInfo(platform, service, info, withStrings);
    case eUSBDeviceTypeHID: return getHIDDeviceInfo(platform, service, info);
    default: return false;
    }
}

bool ServiceEnumerator::startEnumeration(USBDeviceFilter const& filter)
{
    filter_ = filter;
    softwareFilter_ = filter.vendorId != 0 || filter.productId != 0;
    MacPlatform::MatchingDictionary matching{filter.osClassName.c_str(), {}};
    const std::string_view className(filter.osClassName.c_str());
    if (className == kAudioDriverClass) {
        filter_.type = eUSBDeviceTypeAudio;
    } else if (className == kHIDClass) {
        filter_.type = eUSBDeviceTypeHID;
    } else if (className == kUSBClass) {
        if (filter.vendorId != 0 && filter.productId != 0) {
            matching.numbers = {{"idVendor", filter.vendorId}, {"idProduct", filter.productId}};
            softwareFilter_ = false;
        }
    } else {
        softwareFilter_ = false;
    }

    port_ = platform_.openNotificationPort();
    if (!port_)
        return false;
    firstMatchIterator_ = port_->addNotification(MacPlatform::Notification::FirstMatch, matching,
                                                 [this](IOObject iterator) { onServicesAdded(iterator); });
    if (firstMatchIterator_ == 0)
        return false;
    // Reports the services present and arms the notification.
    onServicesAdded(firstMatchIterator_);
    terminateIterator_ = port_->addNotification(MacPlatform::Notification::Terminate, matching,
                                                [this](IOObject iterator) { onServicesTerminated(iterator); });
    if (terminateIterator_ == 0)
        return false;
    while (const IOObject service = platform_.nextObject(terminateIterator_))
        platform_.release(service);
    return true;
}

void ServiceEnumerator::stopEnumeration()
{
    port_.reset();
    for (IOObject* iterator : {&firstMatchIterator_, &terminateIterator_}) {
        if (*iterator != 0)
            platform_.release(*iterator);
        *iterator = 0;
    }
    for (auto const& [service, reported] : services_)
        platform_.release(service);
    services_.clear();
}

void ServiceEnumerator::onServicesAdded(IOObject iterator)
{
    while (const IOObject service = platform_.nextObject(iterator)) {
        const auto [entry, inserted] = services_.try_emplace(service, false);
        if (!inserted)
            platform_.release(service);  // the map holds its reference already
        if (softwareFilter_ && !passesSoftwareFilter(service))
            continue;
        entry->second = true;
        if (added_)
            added_(service, filter_);
    }
}

void ServiceEnumerator::onServicesTerminated(IOObject iterator)
{
    while (const IOObject service = platform_.nextObject(iterator)) {
        if (const auto found = services_.find(service); found != services_.end()) {
            if (found->second && removed_)
                removed_(service, filter_);
            platform_.release(service);
            services_.erase(found);
        }
        forgetHIDDevice(service);
        platform_.release(service);
    }
}

bool ServiceEnumerator::passesSoftwareFilter(IOObject service)
{
    USBDeviceInfo info;
    bool read = false;
    switch (filter_.type) {
    case eUSBDeviceTypeUSB:
    case eUSBDeviceTypeVendor:
    case eUSBDeviceTypeBulkData: read = readServiceIdentity(platform_, service, info, false); break;
    case eUSBDeviceTypeAudio: read = getAudioDriverDeviceInfo(platform_, service, info, false); break;
    case eUSBDeviceTypeHID: read = getHIDDeviceInfo(platform_, service, info); break;
    }
    return read && (filter_.vendorId == 0 || filter_.vendorId == info.vendorId) &&
           (filter_.productId == 0 || filter_.productId == info.productId);
}

}  // namespace VQ::Kestrel2::MacOS
