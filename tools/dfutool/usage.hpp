#pragma once

#include <ostream>

namespace dfutool {

// The usage text; with `help` the explanation of every option.
void printUsage(std::ostream& out, bool help);

// One line for every device-table entry with a DFU filter: "'name', short
// names", as the help texts of the DFU and USB tools list them.
void printDeviceNames(std::ostream& out);

}  // namespace dfutool
