#pragma once

namespace displaytool {

// The whole program: parses the command line, runs its command on the
// matching devices present now, one after another, and returns 0, or -1
// after a usage error or -h.
int run(int argc, char** argv);

}  // namespace displaytool
