#pragma once

#include <ostream>
#include <string>
#include <string_view>

// What was wrong with a command line, said in one line on standard error
// before the usage text.
namespace toolcli {

std::string unknownOption(std::string_view option);                       // unknown option '-z'
std::string missingValue(std::string_view option);                        // option '-d' needs a value
std::string invalidValue(std::string_view option, std::string_view value); // invalid value 'x' for option '-n'
std::string unknownDevice(std::string_view name);                         // unknown device 'pmxm3-62'
std::string strayArgument(std::string_view word);                         // unexpected argument 'foo'
std::string secondAction(std::string_view option);                        // option '-l' after another action
// cannot read 'nothere.bin': No such file or directory
std::string cannotRead(std::string_view path, std::string_view reason);
inline constexpr char const* kNoAction = "no action given";

// Keeps `found` in `problem` unless a problem was kept already (the first
// one is what was wrong); false, for the parser to return.
bool keepFirstProblem(std::string& problem, std::string const& found);

// Writes the problem and a line end; nothing for an empty one (a request
// for help).
void reportUsageError(std::ostream& errors, std::string const& problem);

}  // namespace toolcli
