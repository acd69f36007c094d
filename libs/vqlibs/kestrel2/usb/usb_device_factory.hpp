#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"
#include "kestrel2/usb/usb_device_os_handle.hpp"

#include <functional>
#include <memory>

namespace VQ::Kestrel2 {

// The front end that programs use to find devices: given a filter it reports
// every matching device present, on the caller's thread before
// initWithDeviceFilter returns, and when asked to keep running every matching
// device that arrives or leaves later (on the libusb event thread).
class USBDeviceFactory {
public:
    using Callback = std::function<void(USBDeviceOSHandle const&, USBDeviceFilter const&)>;

    USBDeviceFactory();
    ~USBDeviceFactory();
    USBDeviceFactory(USBDeviceFactory const&) = delete;
    USBDeviceFactory& operator=(USBDeviceFactory const&) = delete;

    // Either callback may be empty. Call before initWithDeviceFilter.
    void setCallbacks(Callback added, Callback removed);
    // Ends a previous enumeration, reports the present matching devices and,
    // with `keepRunning`, later arrivals and departures until deInit.
    bool initWithDeviceFilter(USBDeviceFilter const& filter, bool keepRunning);
    // Stops reporting; once it returns no callback of this factory runs. Drops
    // the handles the factory holds (copies the program took stay open). Must
    // not be called from inside a callback.
    void deInit();

    // The device-cache lookup of USBDevice::getDeviceInfoForOSHandle; the
    // filter is not consulted on Linux.
    static bool getDeviceInfoForOSHandleWithFilter(USBDeviceOSHandle const& handle, USBDeviceFilter const& filter,
                                                   USBDeviceInfo& info, bool withStrings);

    class OSImpl;

private:
    friend class OSImpl;

    std::unique_ptr<OSImpl> osImpl_;
    bool initialised_ = false;
    Callback deviceAdded_;
    Callback deviceRemoved_;
};

}  // namespace VQ::Kestrel2
