#pragma once

namespace dfutool {

// The exit codes of VQDFUTool.
enum ExitCode {
    eExitSuccess = 0,
    // On at least one device, or for want of a device or of a readable file.
    eExitActionFailed = 1,
    eExitUsage = -1,        // after a usage error or the help text
    eExitBatchFile = -2,    // the batch file cannot be read or holds a bad line
};

// The whole program: parses the command line, finds the devices and runs the
// action on each of them.
int run(int argc, char const* const* argv);

}  // namespace dfutool
