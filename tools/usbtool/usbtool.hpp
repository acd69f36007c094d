#pragma once

namespace usbtool {

// The exit codes of VQUSBTool. The self test's findings are reported in the
// output, not in the result.
enum ExitCode {
    eExitSuccess = 0,
    // A usage error, the help text, an unreadable data file, a USB layer that
    // fails, a failed request, or no device for an action that needs one.
    eExitFailure = -1,
};

// The whole program: parses the command line, then handles every matching
// device found in one enumeration, one after another.
int run(int argc, char const* const* argv);

}  // namespace usbtool
