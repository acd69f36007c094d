// Runs scripts made from the input through the HID tool's Lua layer: the
// tools' interpreter with Report and the `device` of the HID tool over a
// stand-in HID device, described by a row of the device table with a report
// layout. The stand-in answers every report request as the input says: a
// refusal, or success with a payload of the input's bytes, at most what was
// asked for. Each statement calls a function, method or property of the API,
// or of a value of the wrong type, with arguments of every Lua type. A wrong
// call must end in an error that is a message text; a crash, a sanitizer
// report, an error of another kind or an error that escapes its statement is
// a finding. startEventMonitor is left out: it runs until a signal ends the
// process.
//
// Input, one byte at a time (missing bytes read as 0): the table row, the
// length of the device's answers and those bytes, then statements of a kind
// byte and the bytes of its parts.

#include "hidtool/lua_device_api.hpp"
#include "hidtool/test_hid_device.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "lua_script_fuzzing.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vq::fuzz::Bytes;
using VQ::Kestrel2::HIDReport;

// A HID device that is on no bus: its requests are answered from the input;
// once the answers are spent, every request fails.
class StandInHIDDevice final : public VQ::Kestrel2::HIDDevice {
public:
    explicit StandInHIDDevice(Bytes answers) : answers_(answers) {}

    void startInputReports() override {}
    void stopInputReports() override {}
    bool getInputReport(HIDReport& report) override { return answer(report); }
    bool getFeatureReport(HIDReport& report) override { return answer(report); }
    bool sendOutputReport(HIDReport const&) override { return accepts(); }
    bool sendFeatureReport(HIDReport const&) override { return accepts(); }

private:
    bool accepts() { return answers_.next() % 8 != 0; }

    // The payload is cut to what the device sent, as the library does.
    bool answer(HIDReport& report)
    {
        if (!accepts())
            return false;
        const std::uint32_t sent = answers_.next() % (report.size() + 1);
        report.resize(sent);
        for (std::uint32_t i = 0; i < sent; ++i)
            report.setByte(i, answers_.next());
        return true;
    }

    Bytes answers_;
};

// The product ids of the table rows with a report layout.
std::vector<std::uint16_t> const& productsWithLayouts()
{
    static const std::vector<std::uint16_t> products = [] {
        std::vector<std::uint16_t> ids;
        for (auto const& entry : VQ::Kestrel2::USBDeviceDB::devices)
            if (entry.reportLayout && *entry.reportLayout && entry.productId != 0)
                ids.push_back(entry.productId);
        return ids;
    }();
    return products;
}

// What the tool prints goes nowhere.
class Discard final : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(char const*, std::streamsize count) override { return count; }
};

constexpr std::array<char const*, 10> kVariables = {"r1", "r2", "r3", "v1", "v2", "v3",
                                                    "device", "(nil)", "Report", "v4"};

// Report ids and sizes past the byte range, and byte values past 255, are
// converted or refused by the API.
constexpr std::array<char const*, 24> kNumbers = {
    "0",    "1",    "-1",    "2",          "5",           "0x20",       "0x7F",       "0x80",
    "0x81", "0xD8", "0xD9",  "0xFF",       "0x100",       "0x1FF",      "65535",      "65536",
    "2147483647", "-2147483648", "4294967296", "0.5",     "1e300",      "(0/0)",      "(1/0)", "(-1/0)"};

constexpr std::array<char const*, 8> kOtherValues = {"\"\"",  "\"7\"", "true",           "false",
                                                     "{}",    "{1, 2}", "function() end", "string.rep(\"x\", 300)"};

constexpr std::array<char const*, 11> kDeviceMethods = {
    "getReportSize", "createReport", "getInputReport", "getFeatureReport", "sendOutputReport", "sendFeatureReport",
    "dumpReport",    "stopEventMonitor", "setLEDLevel", "setLEDByte",      "createReport"};

constexpr std::array<char const*, 5> kReportMethods = {"byte", "setByte", "fill", "fillRGB", "byte"};

constexpr std::array<char const*, 8> kProperties = {"size", "ID", "productID", "serialNumber", "firmwareVersion",
                                                    "productName", "vendorName", "missing"};

constexpr std::array<char const*, 6> kTargets = {"r1", "r2", "r3", "v1", "v2", "v4"};

void appendArgument(std::string& script, Bytes& input)
{
    switch (input.next() % 4) {
    case 0:
    case 1: script += input.pick(kNumbers); break;
    case 2: script += input.pick(kVariables); break;
    default: script += input.pick(kOtherValues); break;
    }
}

void appendArguments(std::string& script, Bytes& input)
{
    vq::fuzz::appendArguments(script, input, &appendArgument);
}

// One statement; every one runs in its own protected call.
std::string statement(Bytes& input)
{
    std::string text;
    switch (input.next() % 7) {
    case 0:
    case 1:
        text = std::string(input.pick(kTargets)) + " = " + input.pick(kVariables) + ":" + input.pick(kDeviceMethods);
        appendArguments(text, input);
        break;
    case 2:
    case 3:
        text = std::string("v3 = ") + input.pick(kVariables) + ":" + input.pick(kReportMethods);
        appendArguments(text, input);
        break;
    case 4:
        text = std::string("v1 = ") + input.pick(kVariables) + "." + input.pick(kProperties);
        break;
    case 5:
        text = std::string(input.pick(kVariables)) + "." + input.pick(kProperties) + " = ";
        appendArgument(text, input);
        break;
    default:
        // Drops a report and collects it while others may still refer to it.
        text = std::string(input.pick(kTargets)) + " = nil collectgarbage()";
        break;
    }
    return text;
}

// The values the statements start from: reports of a declared and an
// undeclared id, and one the device answered (nil when it refused).
constexpr std::string_view kSetUp =
    "r1, r2 = device:createReport(0x80), device:createReport(5)\n"
    "r3 = device:getInputReport(1)\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Bytes input(data, size);
    auto const& products = productsWithLayouts();
    const std::uint16_t product = products[input.next() % products.size()];
    const std::size_t answersStart = std::min<std::size_t>(2, size);
    const std::size_t answerBytes = std::min<std::size_t>(input.next(), size - answersStart);
    StandInHIDDevice standIn(Bytes(data + answersStart, answerBytes));
    for (std::size_t i = 0; i < answerBytes; ++i)
        input.next();

    Discard nothing;
    std::ostream out(&nothing);
    hidtool::TestHIDDevice device(standIn, true, out, out);
    device.describe(product);

    std::string script(vq::fuzz::kRunFunction);
    script += kSetUp;
    for (unsigned count = 0; !input.empty() && count < 256; ++count)
        script += "run(function() " + statement(input) + " end)\n";
    vq::fuzz::runProtectedScript(script, [&](lua_State* L) { hidtool::registerDeviceAPI(L, device); });
    return 0;
}
