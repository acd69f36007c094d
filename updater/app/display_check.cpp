#include "app/display_check.hpp"

#include <string_view>

namespace VQ {
namespace {

#if defined(__APPLE__) || defined(_WIN32)
constexpr bool kDisplayFromEnvironment = false;
#else
constexpr bool kDisplayFromEnvironment = true;
#endif

bool isSet(EnvironmentLookup const& lookup, char const* name)
{
    char const* value = lookup(name);
    return value && *value;
}

// Qt's own reading of its -platform argument, which it also takes with two
// dashes.
bool platformArgumentGiven(std::span<char* const> arguments)
{
    for (std::size_t index = 1; index + 1 < arguments.size(); ++index) {
        std::string_view argument = arguments[index] ? arguments[index] : "";
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument == "-platform")
            return true;
    }
    return false;
}

}  // namespace

bool displayAvailable(std::span<char* const> arguments, EnvironmentLookup const& lookup)
{
    if (!kDisplayFromEnvironment)
        return true;
    return isSet(lookup, "DISPLAY") || isSet(lookup, "WAYLAND_DISPLAY") || isSet(lookup, "QT_QPA_PLATFORM") ||
           platformArgumentGiven(arguments);
}

}  // namespace VQ
