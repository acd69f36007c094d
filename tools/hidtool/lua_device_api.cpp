#include "hidtool/lua_device_api.hpp"

#include "hidtool/test_hid_device.hpp"
#include "toollua/number_converters.hpp"

#include <luabind/adopt_policy.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace hidtool {

namespace {

using VQ::Kestrel2::HIDReport;
using Byte = unsigned char;

// Report: the payload follows the id byte.

unsigned int size(HIDReport const& report)
{
    return report.size();
}

Byte reportId(HIDReport const& report)
{
    return report.id();
}

// An index at or past the payload's end is a Lua error; nothing past the
// report is read or written.
void checkIndex(HIDReport const& report, unsigned int index)
{
    if (index >= report.size())
        throw std::out_of_range("payload index " + std::to_string(index) + " is not below the report size "
                                + std::to_string(report.size()));
}

Byte byte(HIDReport const& report, unsigned int index)
{
    checkIndex(report, index);
    return report.byte(index);
}

void setByte(HIDReport& report, unsigned int index, Byte value)
{
    checkIndex(report, index);
    report.setByte(index, value);
}

void fill(HIDReport& report, Byte value)
{
    std::fill(report.data() + 1, report.data() + report.byteCount(), value);
}

// Payload bytes 0, 1, 2 := r, g, b, and so on to the payload's end.
void fillRGB(HIDReport& report, Byte r, Byte g, Byte b)
{
    const Byte colour[3] = {r, g, b};
    for (std::uint32_t i = 0; i < report.size(); ++i)
        report.setByte(i, colour[i % 3]);
}

// A new report of the layout's size for the id (64 bytes when undeclared),
// handed to Lua, which owns it.
HIDReport* createReport(TestHIDDevice& device, Byte id)
{
    return std::make_unique<HIDReport>(device.reportSizeOrDefault(id), id).release();
}

// The report as the device answers the request; null when it refuses.
HIDReport* readReport(TestHIDDevice& device, Byte id, bool (VQ::Kestrel2::HIDDevice::*request)(HIDReport&))
{
    auto report = std::make_unique<HIDReport>(device.reportSizeOrDefault(id), id);
    if (!(device.hidDevice().*request)(*report))
        return nullptr;
    return report.release();
}

HIDReport* readInputReport(TestHIDDevice& device, Byte id)
{
    return readReport(device, id, &VQ::Kestrel2::HIDDevice::getInputReport);
}

HIDReport* readFeatureReport(TestHIDDevice& device, Byte id)
{
    return readReport(device, id, &VQ::Kestrel2::HIDDevice::getFeatureReport);
}

unsigned int productID(TestHIDDevice& device)
{
    return device.hidDevice().getUSBDeviceInfo().productId;
}

std::string const& serialNumber(TestHIDDevice& device)
{
    return device.hidDevice().getUSBDeviceInfo().serialNumber;
}

unsigned int firmwareVersion(TestHIDDevice& device)
{
    return device.hidDevice().getUSBDeviceInfo().version;
}

std::string const& productName(TestHIDDevice& device)
{
    return device.hidDevice().getUSBDeviceInfo().product;
}

std::string const& vendorName(TestHIDDevice& device)
{
    return device.hidDevice().getUSBDeviceInfo().manufacturer;
}

// The failure is reported on standard error; a script does not see it.
void sendOutputReport(TestHIDDevice& device, HIDReport const& report)
{
    device.sendOutputReport(report);
}

void sendFeatureReport(TestHIDDevice& device, HIDReport const& report)
{
    device.sendFeatureReport(report);
}

}  // namespace

void registerDeviceAPI(lua_State* L, TestHIDDevice& device)
{
    using namespace luabind;
    // Reports made for the script belong to Lua and go with their objects.
    module(L)[(class_<HIDReport>("Report")
                  .property("size", &size)
                  .property("ID", &reportId)
                  .def("byte", &byte)
                  .def("setByte", &setByte)
                  .def("fill", &fill)
                  .def("fillRGB", &fillRGB),
              class_<TestHIDDevice>("Device")
                  .property("productID", &productID)
                  .property("serialNumber", &serialNumber)
                  .property("firmwareVersion", &firmwareVersion)
                  .property("productName", &productName)
                  .property("vendorName", &vendorName)
                  .def("getReportSize", &TestHIDDevice::getReportSize)
                  .def("createReport", &createReport, adopt(result))
                  .def("getInputReport", &readInputReport, adopt(result))
                  .def("getFeatureReport", &readFeatureReport, adopt(result))
                  .def("sendOutputReport", &sendOutputReport)
                  .def("sendFeatureReport", &sendFeatureReport)
                  .def("dumpReport", &TestHIDDevice::dumpReport)
                  .def("startEventMonitor", &TestHIDDevice::startEventMonitor)
                  .def("stopEventMonitor", &TestHIDDevice::stopEventMonitor)
                  .def("setLEDLevel", &TestHIDDevice::fillOutputReports)
                  .def("setLEDByte", &TestHIDDevice::fillOutputReports))];
    globals(L)["device"] = &device;
}

}  // namespace hidtool
