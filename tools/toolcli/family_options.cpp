#include "toolcli/family_options.hpp"

#include <cstring>

#ifndef VQ_PROJECT_VERSION
#error "VQ_PROJECT_VERSION (the project's version) must be set by the build"
#endif

namespace toolcli {

std::string_view projectVersion()
{
    return VQ_PROJECT_VERSION;
}

bool printVersionIfAsked(int argc, char const* const* argv, std::string_view program, std::ostream& out)
{
    if (argc < 2 || std::strcmp(argv[1], "--version") != 0)
        return false;
    out << program << ' ' << projectVersion() << std::endl;
    return true;
}

std::vector<char*> withShortHelp(int argc, char** argv, char const* shortHelp)
{
    std::vector<char*> arguments(argv, argv + argc);
    for (auto& argument : arguments) {
        if (std::strcmp(argument, "--help") == 0)
            argument = const_cast<char*>(shortHelp);  // parsers only read their arguments
    }
    arguments.push_back(nullptr);
    return arguments;
}

}  // namespace toolcli
