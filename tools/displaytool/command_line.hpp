#pragma once

#include "displaytool/options.hpp"

#include <iosfwd>

namespace displaytool {

// Parses the options; true when the command line is valid and names a
// command. An option is recognised by the letter after its dash alone.
bool parseCommandLine(Options& options, int argc, char** argv);

// The usage text, with the help section for `-h`.
void printUsage(std::ostream& out, bool withHelp);

}  // namespace displaytool
