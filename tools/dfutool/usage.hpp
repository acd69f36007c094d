#pragma once

#include <ostream>

namespace dfutool {

// The usage text; with `help` the explanation of every option.
void printUsage(std::ostream& out, bool help);

}  // namespace dfutool
