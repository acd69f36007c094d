#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"
#include "usbtool/options.hpp"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace hidtool {

enum Mode : std::uint32_t {
    eModeNone = 0,
    eModeHelp = 1,
    eModeInfo = 2,
    eModeMonitor = 3,
    eModeRead = 4,
    eModeWrite = 5,
    eModeTest = 6,
    eModeLua = 7,
};

// Report kinds of the event monitor (-m words and Lua's startEventMonitor).
enum MonitorFlags : std::uint32_t {
    eMonitorControl = 0x01,   // ids 0x01 to 0x0F
    eMonitorJogwheel = 0x02,  // ids 0x30 to 0x3F
    eMonitorTouch = 0x04,     // ids 0x40 to 0x4F
    eMonitorPad = 0x08,       // id 0x20
    eMonitorAll = 0x7F,       // every id
    eMonitorSilent = 0x80,    // with the pad bit: a repeated pad report is not shown
};

enum TestFlags : std::uint32_t {
    eTestBasic = 0x1,
    eTestDisplay = 0x2,
    eTestUser = 0x4,
};

// One parsed command line; every device of a run sees the same.
struct Options {
    Options();
    // `filter` may point at `ownFilter`, which a copy must follow.
    Options(Options const& other);
    Options& operator=(Options const&) = delete;

    Mode mode = eModeNone;
    // The devices to handle; null: every HID device of the maker whose
    // product has a HID row in the device table.
    VQ::Kestrel2::USBDeviceFilter const* filter = nullptr;
    // For -v and for a -d product id the device table does not know.
    VQ::Kestrel2::USBDeviceFilter ownFilter;
    std::string serial;
    // The script of -l and the output file of -o are kept apart, so that an
    // output name never becomes the script that runs.
    std::string scriptName;
    std::string outputName;
    std::uint32_t monitorFlags = 0;
    std::uint32_t testFlags = 0;
    std::uint32_t reportId = 0;
    bool feature = false;
    bool plain = false;
    std::vector<std::uint8_t> data;  // the payload of -w
    std::string problem;             // what was wrong with a usage error; not copied
};

// The outcomes of the USB tool's command line: ok, help, usage error, and a
// data file of -w that holds something else than bytes (reported).
using ParseResult = usbtool::ParseResult;

// Parses argv[1..argc-1]; an option is recognised by the letter after its dash
// alone. A data file of -w is read here; a bad one is reported on `messages`.
ParseResult parseCommandLine(Options& options, int argc, char const* const* argv, std::ostream& messages);

// The usage text; with `help` the explanation of every option.
void printUsage(std::ostream& out, bool help);

}  // namespace hidtool
