#pragma once

#include "macos/macos_platform.hpp"

#include <functional>
#include <map>
#include <memory>

namespace VQ::Kestrel2::MacOS {

// The enumeration under USBDeviceFactory on macOS: finds the services that
// match a filter through IOKit matching notifications on the calling thread's
// run loop. The class name decides how: IOKit matches an "IOUSBDevice" filter
// with both ids itself; otherwise, when the filter names a vendor or a
// product id, each service's identity is read first and compared (the
// software filter). The class names of the maker's audio driver and of HID
// services set the filter's type to the audio-driver and HID kinds.
//
// Callbacks run on the thread that called initWithDeviceFilter: during the
// call for the services present, later while its run loop runs.
class ServiceEnumerator {
public:
    using Callback = std::function<void(IOObject service, USBDeviceFilter const& filter)>;

    static constexpr char kAudioDriverClass[] = "de_brolan_driver_VQUSBAudioDevice";
    static constexpr char kHIDClass[] = "IOHIDDevice";
    static constexpr char kUSBClass[] = "IOUSBDevice";

    explicit ServiceEnumerator(MacPlatform& platform);
    // Ends the enumeration first.
    ~ServiceEnumerator();
    ServiceEnumerator(ServiceEnumerator const&) = delete;
    ServiceEnumerator& operator=(ServiceEnumerator const&) = delete;

    // Either may be empty.
    void setCallbacks(Callback added, Callback removed);
    // False for a filter without a class name. Ends a running enumeration,
    // reports the matching services present and, with `keepRunning`, later
    // arrivals and departures until deInit; without it the enumeration ends
    // before the call returns.
    bool initWithDeviceFilter(USBDeviceFilter const& filter, bool keepRunning);
    void deInit();

    // A service's identity by the filter's type: plain and DFU devices
    // through the USB device interface, audio-driver devices through the
    // driver, HID devices from the registry (always with strings); false for
    // other types.
    static bool getDeviceInfoForOSHandleWithFilter(MacPlatform& platform, IOObject service,
                                                   USBDeviceFilter const& filter, USBDeviceInfo& info,
                                                   bool withStrings);

private:
    bool startEnumeration(USBDeviceFilter const& filter);
    void stopEnumeration();
    void onServicesAdded(IOObject iterator);
    void onServicesTerminated(IOObject iterator);
    bool passesSoftwareFilter(IOObject service);

    MacPlatform& platform_;
    Callback added_;
    Callback removed_;
    bool running_ = false;
    // The filter as given, its type possibly changed by the class name.
    USBDeviceFilter filter_;
    bool softwareFilter_ = false;
    std::unique_ptr<MacPlatform::NotificationPort> port_;
    IOObject firstMatchIterator_ = 0;
    IOObject terminateIterator_ = 0;
    // Every service seen, with whether it was reported; one reference each.
    std::map<IOObject, bool> services_;
};

}  // namespace VQ::Kestrel2::MacOS
