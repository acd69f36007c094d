#pragma once

namespace toolcli {

// The exit codes of the tool family, for every case a tool has no code of its
// own for; the exit status is the low 8 bits (-1 is 255).
enum ExitCode : int {
    eExitSuccess = 0,
    // The action failed or found nothing to act on: no device, a file that
    // cannot be read or is refused, an I/O error.
    eExitFailed = 1,
    // The command line is wrong: the usage text follows.
    eExitUsage = -1,
};

}  // namespace toolcli
