#pragma once

namespace displaytool {

// The whole program: parses the command line, runs its command on the
// matching devices present now, one after another, and returns 0, or -1
// after a usage error or -h, for a file that cannot be read, without a
// device (but for -i) and when the command failed on a device.
int run(int argc, char** argv);

}  // namespace displaytool
