#include "toolcli/usage_error.hpp"

namespace toolcli {

namespace {

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

}  // namespace

std::string unknownOption(std::string_view option)
{
    return "unknown option " + quoted(option);
}

std::string missingValue(std::string_view option)
{
    return "option " + quoted(option) + " needs a value";
}

std::string invalidValue(std::string_view option, std::string_view value)
{
    return "invalid value " + quoted(value) + " for option " + quoted(option);
}

std::string unknownDevice(std::string_view name)
{
    return "unknown device " + quoted(name);
}

std::string strayArgument(std::string_view word)
{
    return "unexpected argument " + quoted(word);
}

std::string secondAction(std::string_view option)
{
    return "option " + quoted(option) + " after another action";
}

std::string cannotRead(std::string_view path, std::string_view reason)
{
    return "cannot read " + quoted(path) + ": " + std::string(reason);
}

bool keepFirstProblem(std::string& problem, std::string const& found)
{
    if (problem.empty())
        problem = found;
    return false;
}

void reportUsageError(std::ostream& errors, std::string const& problem)
{
    if (!problem.empty())
        errors << problem << std::endl;
}

}  // namespace toolcli
