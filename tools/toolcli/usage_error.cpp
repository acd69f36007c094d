#include "toolcli/usage_error.hpp"

namespace toolcli {

namespace {

// before 'word' after, built by appending (GCC 12 sees overlaps in chains of
// std::string operator+ where there are none).
std::string phrase(std::string_view before, std::string_view word, std::string_view after = {})
{
    std::string text;
    text.reserve(before.size() + word.size() + after.size() + 2);
    text.append(before).append(1, '\'').append(word).append(1, '\'').append(after);
    return text;
}

}  // namespace

std::string unknownOption(std::string_view option)
{
    return phrase("unknown option ", option);
}

std::string missingValue(std::string_view option)
{
    return phrase("option ", option, " needs a value");
}

std::string invalidValue(std::string_view option, std::string_view value)
{
    return phrase("invalid value ", value, " for option ").append(phrase("", option));
}

std::string unknownDevice(std::string_view name)
{
    return phrase("unknown device ", name);
}

std::string strayArgument(std::string_view word)
{
    return phrase("unexpected argument ", word);
}

std::string secondAction(std::string_view option)
{
    return phrase("option ", option, " after another action");
}

std::string cannotRead(std::string_view path, std::string_view reason)
{
    return phrase("cannot read ", path, ": ").append(reason);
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
