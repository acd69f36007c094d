#pragma once

#include "toolcli/device_names.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace toolcli {

// A tool's usage text: its own lines inside the frame that all the tools'
// usage texts share.
struct UsageText {
    std::string title;    // "VQ DFU Tool"
    std::string version;  // the tool's version text
    std::string notice;   // a line under the version; empty for none
    // The usage and option lines, as printed, each without its line end.
    std::vector<std::string> usage;
    // The help section's lines, before and after its device-name lines.
    std::vector<std::string> helpBeforeDevices;
    RowChoice deviceRows;  // none: no device-name lines
    std::vector<std::string> helpAfterDevices;
};

// An empty line, the banner (35 times " *"), an empty line, the title and
// version lines (and the notice), an empty line and the usage lines; with
// `help` then "    Help:", an empty line and the help lines. Last the banner
// again and an empty line.
void printUsage(std::ostream& out, UsageText const& text, bool help);

}  // namespace toolcli
