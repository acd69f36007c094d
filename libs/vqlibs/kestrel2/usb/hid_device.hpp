#pragma once

#include "kestrel2/timestamp.hpp"
#include "kestrel2/usb/hid_report.hpp"
#include "kestrel2/usb/usb_device.hpp"

#include <functional>
#include <mutex>

namespace VQ::Kestrel2 {

// The device class for a HID interface, driven through libusb rather than the
// system's HID driver: it claims the interface, streams input reports from the
// interrupt-IN endpoint to a callback on the "HID Report Executor" thread, and
// reads and sends reports with the HID class requests and the interrupt-OUT
// endpoint.
class HIDDevice : public USBDevice {
public:
    using InputReportCallback = std::function<void(HIDReport const&, Timestamp const&)>;

    HIDDevice();
    // Stops the input reports and waits until no delivery is pending, so no
    // callback runs after the destructor has returned.
    ~HIDDevice() override;

    // Set before startInputReports; while it is empty, input reports are
    // dropped. Runs on the report thread and must not destroy its device.
    void setInputReportCallback(InputReportCallback callback) { inputReportCallback_ = std::move(callback); }

    virtual void startInputReports();
    // Returns once no input transfer is in flight; reports not yet delivered
    // are dropped.
    virtual void stopInputReports();
    // The caller creates the report with its id and expected payload length;
    // on success the payload is cut to what the device sent.
    virtual bool getInputReport(HIDReport& report);
    virtual bool getFeatureReport(HIDReport& report);
    // Interrupt OUT, or SET_REPORT without an interrupt-OUT endpoint.
    virtual bool sendOutputReport(HIDReport const& report);
    virtual bool sendFeatureReport(HIDReport const& report);

    // sendOutputReport for the HID display path, which holds osMutex() itself
    // around a series of reports.
    bool sendOutputReportUnlocked(HIDReport const& report);
    using USBDevice::osMutex;

    class OSImpl;

private:
    OSImpl& hidOSImpl() const;
    void deliver(HIDReport const& report, Timestamp const& timestamp);

    InputReportCallback inputReportCallback_;
};

}  // namespace VQ::Kestrel2
