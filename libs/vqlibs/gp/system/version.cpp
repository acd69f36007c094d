#include "gp/system/version.hpp"

// GCC 12 reports a false "may be used uninitialized" inside std::regex's
// compiler at -O2 (clang knows no such warning).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <regex>

namespace VQ::GP {
namespace {

// Longer texts are no version numbers; the limit also keeps the backtracking
// regex engine's recursion (one level per character) far from the stack's end.
constexpr std::size_t kMaxVersionTextLength = 256;

const std::regex& semanticPattern()
{
    static const std::regex pattern(
        R"(^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))"
        R"((?:-((?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*)(?:\.(?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*))*))?)"
        R"((?:\+([0-9a-zA-Z-]+(?:\.[0-9a-zA-Z-]+)*))?$)",
        std::regex::ECMAScript);
    return pattern;
}

const std::regex& lenientPattern()
{
    static const std::regex pattern(
        R"(^\s*(\d+)(?:[\.\-_/ ](\d+))?(?:[\.\-_/ ](\d+))?(?:[\.\-_/ ]*(?:\([CR]|\(RC)?(\d+)\)?)?\s*$)",
        std::regex::ECMAScript);
    return pattern;
}

const std::regex& dotPattern()
{
    static const std::regex pattern(R"(\.)", std::regex::ECMAScript);
    return pattern;
}

uint32_t number(const std::ssub_match& group)
{
    return static_cast<uint32_t>(std::stoi(group.str()));
}

}  // namespace

Version parseVersion(std::string text)
{
    Version version;
    if (text.size() > kMaxVersionTextLength)
        return version;

    std::smatch match;
    if (std::regex_match(text, match, semanticPattern())) {
        version.major = number(match[1]);
        version.minor = number(match[2]);
        version.patch = number(match[3]);
        const std::string preRelease = match[4].str();
        if (!preRelease.empty()) {
            std::sregex_token_iterator it(preRelease.begin(), preRelease.end(), dotPattern(), -1);
            version.preRelease.assign(it, std::sregex_token_iterator());
        }
        version.buildMetadata = match[5].str();
        return version;
    }
    if (std::regex_match(text, match, lenientPattern())) {
        version.major = number(match[1]);
        if (match[2].matched)
            version.minor = number(match[2]);
        if (match[3].matched)
            version.patch = number(match[3]);
        if (match[4].matched) {
            version.build = number(match[4]);
            version.hasBuildNumber = true;
        }
    }
    return version;
}

}  // namespace VQ::GP
