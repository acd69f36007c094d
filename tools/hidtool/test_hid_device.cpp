#include "hidtool/test_hid_device.hpp"

#include "hidtool/report_fields.hpp"
#include "usbtool/device_report.hpp"

#include <fmt/ostream.h>

#include <algorithm>
#include <ctime>

namespace hidtool {

namespace {

using VQ::Kestrel2::HIDReport;
using VQ::Kestrel2::HIDReportDescription;

constexpr std::uint8_t kFactorySerialReport = 0xD9;
constexpr std::uint32_t kPageSize = 32;
// From this data structure on the production date is stored little-endian.
constexpr std::uint32_t kLittleEndianDateStruct = 0x11300000;

std::uint32_t readLE32(std::uint8_t const* bytes)
{
    return bytes[0] | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
}

std::uint32_t readBE32(std::uint8_t const* bytes)
{
    return bytes[3] | std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[0]) << 24;
}

void printDate(std::ostream& out, std::int32_t seconds)
{
    const std::time_t time = seconds;
    std::tm calendar{};
    gmtime_r(&time, &calendar);
    fmt::print(out, "{:04}/{:02}/{:02} {:02}:{:02}:{:02}", calendar.tm_year + 1900, calendar.tm_mon + 1,
               calendar.tm_mday, calendar.tm_hour, calendar.tm_min, calendar.tm_sec);
}

}  // namespace

TestHIDDevice::TestHIDDevice(bool quiet, std::ostream& out, std::ostream& err)
    : ownDevice_(std::make_unique<VQ::Kestrel2::HIDDevice>()), hidDevice_(*ownDevice_), quiet_(quiet), out_(out),
      err_(err)
{
}

TestHIDDevice::TestHIDDevice(VQ::Kestrel2::HIDDevice& device, bool quiet, std::ostream& out, std::ostream& err)
    : hidDevice_(device), quiet_(quiet), out_(out), err_(err)
{
}

bool TestHIDDevice::connectAndDescribe(VQ::Kestrel2::USBDeviceOSHandle const& handle)
{
    if (!hidDevice_.connect(handle))
        return false;
    describe(hidDevice_.getUSBDeviceInfo().productId);
    return true;
}

void TestHIDDevice::describe(std::uint16_t productId)
{
    entry_ = VQ::Kestrel2::USBDeviceDB::getEntry(productId);
    if (!quiet_)
        printDeviceInfo();
    if (!entry_ || !entry_->reportLayout || !*entry_->reportLayout)
        return;
    if (!VQ::Kestrel2::HIDReportLayout::parse(layout_, entry_->reportLayout, quiet_ ? nullptr : &out_))
        out_ << "***parseReportDescr error***";
    out_ << std::endl;
}

void TestHIDDevice::printDeviceInfo()
{
    // The driver version line exists only where the system's HID driver is used.
    usbtool::printDeviceInfo(out_, hidDevice_.getUSBDeviceInfo());
    out_.flush();
}

void TestHIDDevice::printReport(HIDReport const& report, HIDReportDescription const* description)
{
    printReport(out_, report, description);
}

void TestHIDDevice::printReport(std::ostream& stream, HIDReport const& report,
                                HIDReportDescription const* description) const
{
    fmt::print(stream, "(0x{:02x})", report.id());
    if (report.size() == 0) {
        stream << " ***no data***" << std::endl;
        return;
    }
    if (description && !plain_) {
        printFields(*description, stream, report.data() + 1, report.size());
    } else {
        for (std::uint32_t i = 0; i < report.size(); ++i)
            fmt::print(stream, " {}{:02x}", plain_ ? "0x" : "", report.byte(i));
    }
    stream << std::endl;
}

void TestHIDDevice::dumpReport(HIDReport const& report)
{
    printReport(report, layout_.find(0, report.id()));
}

bool TestHIDDevice::getAndPrintInputReport(HIDReport& report)
{
    return getAndPrint(report, &VQ::Kestrel2::HIDDevice::getInputReport, 'I', "Error getting input report.");
}

bool TestHIDDevice::getAndPrintFeatureReport(HIDReport& report)
{
    return getAndPrint(report, &VQ::Kestrel2::HIDDevice::getFeatureReport, 'F', "Error getting feature report.");
}

bool TestHIDDevice::getAndPrint(HIDReport& report, bool (VQ::Kestrel2::HIDDevice::*request)(HIDReport&),
                                std::uint8_t kind, char const* error)
{
    if (!(hidDevice_.*request)(report)) {
        err_ << error << std::endl;
        return false;
    }
    printReport(report, layout_.find(kind, report.id()));
    return true;
}

bool TestHIDDevice::sendOutputReport(HIDReport const& report)
{
    return reportSend(hidDevice_.sendOutputReport(report), "Error sending output report.");
}

bool TestHIDDevice::sendFeatureReport(HIDReport const& report)
{
    return reportSend(hidDevice_.sendFeatureReport(report), "Error sending feature report.");
}

bool TestHIDDevice::reportSend(bool ok, char const* error)
{
    if (!(ok && quiet_))
        err_ << (ok ? "Success." : error) << std::endl;
    return ok;
}

bool TestHIDDevice::fillOutputReports(std::uint8_t value)
{
    for (const std::uint8_t id : ledReportIds(layout_)) {
        HIDReport report(reportSizeOrDefault(id), id);
        std::fill(report.data() + 1, report.data() + report.byteCount(), value);
        if (!hidDevice_.sendOutputReport(report))
            return false;
    }
    return true;
}

void TestHIDDevice::printFactoryData(std::ostream& out, std::uint8_t const* data)
{
    const std::uint32_t structId = readLE32(data);
    const std::uint32_t serial = readLE32(data + 4);
    const bool littleEndian = structId >= kLittleEndianDateStruct;
    const std::uint32_t date = littleEndian ? readLE32(data + 8) : readBE32(data + 8);
    fmt::print(out, "Factory data:\n  dataStructID:     0x{:08x}\n", structId);
    out.flush();
    fmt::print(out, "  USBSerialNumber:  0x{:08x}\n", serial);
    out.flush();
    out << "  Production Date:  ";
    if (date == 0 || (!littleEndian && date == 0xFFFFFFFF))
        out << "<none>";
    else
        printDate(out, std::int32_t(date));
    out << std::endl;
}

void TestHIDDevice::printFactorySerial()
{
    HIDReport report(kPageSize, kFactorySerialReport);
    if (!hidDevice_.getFeatureReport(report) || report.byteCount() != kPageSize + 1)
        return;
    out_ << std::endl << "  PRDS SNO:         ";
    std::uint8_t const* page = report.data() + 1;
    if (page[0] == 0x00 || page[0] == 0xFF)
        out_ << "<none>";
    else
        out_.write(reinterpret_cast<char const*>(page), std::find(page, page + kPageSize, 0) - page);
    out_ << std::endl;
}

std::uint32_t TestHIDDevice::getReportSize(std::uint32_t reportId) const
{
    return std::uint32_t(std::min<std::uint64_t>(layout_.reportSize(std::uint8_t(reportId)), kMaxReportSize));
}

std::uint32_t TestHIDDevice::reportSizeOrDefault(std::uint32_t reportId) const
{
    const std::uint32_t size = getReportSize(reportId);
    return size != 0 ? size : kDefaultReportSize;
}

}  // namespace hidtool
