#pragma once

namespace usbtool {

// The exit codes of VQUSBTool: failed requests and tests are reported in the
// output, not in the result.
enum ExitCode {
    eExitSuccess = 0,
    eExitFailure = -1,  // a usage error, the help text, an unreadable data file, a USB layer that fails
};

// The whole program: parses the command line, then handles every matching
// device found in one enumeration, one after another.
int run(int argc, char const* const* argv);

}  // namespace usbtool
