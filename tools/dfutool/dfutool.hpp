#pragma once

#include "toolcli/exit_codes.hpp"

namespace dfutool {

// The exit codes of VQDFUTool: the family's, and one of its own.
enum ExitCode {
    eExitSuccess = toolcli::eExitSuccess,
    // On at least one device, or for want of a device or of a readable file.
    eExitActionFailed = toolcli::eExitFailed,
    eExitUsage = toolcli::eExitUsage,  // after a usage error or the help text
    eExitBatchFile = -2,               // the batch file cannot be read or holds a bad line
};

// The whole program: parses the command line, finds the devices and runs the
// action on each of them.
int run(int argc, char** argv);

}  // namespace dfutool
