#pragma once

#include <ostream>
#include <string_view>
#include <vector>

// The options that every program of the tool family takes besides its own.
namespace toolcli {

// The project's version, set in one place of the build.
std::string_view projectVersion();

// True when the first argument is "--version"; "<program> <version>" and a
// line end are then on `out`.
bool printVersionIfAsked(int argc, char const* const* argv, std::string_view program, std::ostream& out);

// The arguments (with the null after the last) with every "--help" spelt as
// `shortHelp`, so that both print the same help.
std::vector<char*> withShortHelp(int argc, char** argv, char const* shortHelp = "-h");

}  // namespace toolcli
