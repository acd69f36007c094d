#pragma once

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/hid/report_layout.hpp"
#include "kestrel2/timestamp.hpp"
#include "kestrel2/usb/hid_device.hpp"
#include "kestrel2/usb/hid_report.hpp"

#include <cstdint>
#include <iostream>
#include <memory>

namespace hidtool {

// The HID tool's view of one connected HID device of the maker: the device,
// its device-table row and parsed report layout, and the operations of the
// tool's actions, which print their results on `out` and their errors and
// send confirmations on `err` (standard output and error in the tool).
// Device errors are reported by result and message, never thrown.
class TestHIDDevice {
public:
    // The largest payload that a report of the layout is given: what one
    // control transfer can carry besides the id byte.
    static constexpr std::uint32_t kMaxReportSize = 0xFFFE;
    static constexpr std::uint32_t kDefaultReportSize = 64;

    // Over a HID device of its own, which connectAndDescribe connects.
    explicit TestHIDDevice(bool quiet, std::ostream& out = std::cout, std::ostream& err = std::cerr);
    // Over the caller's device, which outlives this object (a device that is
    // connected already, or one that stands in for it).
    TestHIDDevice(VQ::Kestrel2::HIDDevice& device, bool quiet, std::ostream& out, std::ostream& err);
    TestHIDDevice(TestHIDDevice const&) = delete;
    TestHIDDevice& operator=(TestHIDDevice const&) = delete;

    // Connects, then describes the device by its product id. False when the
    // device cannot be opened (nothing printed).
    bool connectAndDescribe(VQ::Kestrel2::USBDeviceOSHandle const& handle);
    // Finds the table row of the product id and parses its layout; unless
    // quiet, prints the device and the parsed layout.
    void describe(std::uint16_t productId);
    void printDeviceInfo();

    // "(0x", the id, ")" and the payload by the description (raw bytes in
    // plain mode or without one), ending the line.
    void printReport(VQ::Kestrel2::HIDReport const& report, VQ::Kestrel2::HIDReportDescription const* description);
    void printReport(std::ostream& stream, VQ::Kestrel2::HIDReport const& report,
                     VQ::Kestrel2::HIDReportDescription const* description) const;
    // printReport with the first description of the report's id.
    void dumpReport(VQ::Kestrel2::HIDReport const& report);

    // The report comes with its id and expected size.
    bool getAndPrintInputReport(VQ::Kestrel2::HIDReport& report);
    bool getAndPrintFeatureReport(VQ::Kestrel2::HIDReport& report);
    bool sendOutputReport(VQ::Kestrel2::HIDReport const& report);
    bool sendFeatureReport(VQ::Kestrel2::HIDReport const& report);
    // Sets every payload byte of the output reports from 0x80 upward, as far
    // as the layout declares them (0x80 always); false at the first failure.
    bool fillOutputReports(std::uint8_t value);

    // The 32 bytes of the factory page (feature report 0xD8).
    static void printFactoryData(std::ostream& out, std::uint8_t const* data);
    // The serial page (feature report 0xD9); nothing when it cannot be read.
    void printFactorySerial();

    // The device tests of "-t": reads of the declared reports, the LED
    // exercise and the stall check; the displays' visual sequence; the dump
    // of the user-data, factory and serial pages.
    void runBasicTest();
    void runDisplayTests();
    void testDisplay(std::uint8_t index);
    void runUserDataTest();

    // Payload bytes of the first report in the layout with the id's low 8
    // bits, at most kMaxReportSize; 0 when the layout has none.
    std::uint32_t getReportSize(std::uint32_t reportId) const;
    // getReportSize, or kDefaultReportSize when that is 0.
    std::uint32_t reportSizeOrDefault(std::uint32_t reportId) const;

    // The event monitor: installs the input-report callback and starts the
    // input reports.
    void startMonitoring(std::uint32_t flags);
    // startMonitoring, then sleeps until a signal ends the process.
    [[noreturn]] void startEventMonitor(std::uint32_t flags);
    void stopEventMonitor();
    // Prints a report the monitor's flags let through, with its time stamp;
    // on the library's report thread.
    void onInputReport(VQ::Kestrel2::HIDReport const& report, VQ::Kestrel2::Timestamp const& timestamp);

    VQ::Kestrel2::HIDDevice& hidDevice() { return hidDevice_; }
    VQ::Kestrel2::USBDeviceDB::Entry const* entry() const { return entry_; }
    VQ::Kestrel2::HIDReportLayout const& layout() const { return layout_; }
    void setPlain(bool plain) { plain_ = plain; }
    bool isQuiet() const { return quiet_; }

private:
    bool getAndPrint(VQ::Kestrel2::HIDReport& report,
                     bool (VQ::Kestrel2::HIDDevice::*request)(VQ::Kestrel2::HIDReport&), std::uint8_t kind,
                     char const* error);
    bool reportSend(bool ok, char const* error);
    void readInputReports();
    void readFeatureReports(std::uint8_t firstId);
    void rampLEDLevels(unsigned levels);
    void animateLEDs();

    std::unique_ptr<VQ::Kestrel2::HIDDevice> ownDevice_;
    VQ::Kestrel2::HIDDevice& hidDevice_;
    VQ::Kestrel2::USBDeviceDB::Entry const* entry_ = nullptr;
    VQ::Kestrel2::HIDReportLayout layout_;
    std::uint32_t monitorFlags_ = 0;
    bool plain_ = false;
    bool quiet_;
    std::ostream& out_;
    std::ostream& err_;
};

// Sleeps until a signal ends the process; the tool installs no handler.
[[noreturn]] void waitForSignal();

}  // namespace hidtool
