#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"

#include <optional>
#include <ostream>
#include <string>

namespace bootflash {

struct Options {
    enum Action { eNone = 0, eHelp = 1, eList = 2, eWrite = 3 };

    Action action = eNone;
    // The devices to look for; none: the tool's default product.
    std::optional<VQ::Kestrel2::USBDeviceFilter> deviceFilter;
    // Padded with blanks to 16 characters, as the devices report it.
    std::string serial;
    std::string path;  // the bootloadable file
    std::string problem;  // what was wrong with an invalid command line
};

// The product looked for without -d (a build setting), and its filter.
VQ::Kestrel2::USBDeviceFilter defaultFilter();

// Parses argv[1..argc-1]; true when no rule was broken and an action given.
bool parseCommandLine(Options& options, int argc, char const* const* argv);

// The usage text; with `help` the explanation of every option.
void printUsage(std::ostream& out, bool help);

}  // namespace bootflash
