#pragma once

#include "dfutool/options.hpp"

#include <istream>

namespace dfutool {

// Reads the batch file named in `options.path` into `options.batch`: every
// line a batch line, parsed before any device is touched, then one entry
// without an action. With `echo` the file's name and every line are shown.
// False when the file cannot be opened or a line is invalid (shown with an
// error) or holds more than 9 tokens (silently).
bool readBatchFile(Options& options, bool echo);

enum SplitResult { eLineInvalid = -1, eEndOfFile = 0, eLineParsed = 1 };

// Reads and parses the next non-blank line into `line`, which starts from
// the defaults with the command line's device filter and serial number.
SplitResult splitBatchLine(Options& line, std::istream& in, bool echo);

}  // namespace dfutool
