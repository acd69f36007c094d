#pragma once

namespace usbtool {

// The whole program: parses the command line, then handles every matching
// device found in one enumeration, one after another.
// Its exit codes are those of the family (toolcli/exit_codes.hpp); the self
// test's findings are reported in the output, not in the result.
int run(int argc, char** argv);

}  // namespace usbtool
