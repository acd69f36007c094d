#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A semantic version of five 8-bit fields, written as "2.4.0", "3.0.4-rc" or
// "1.2.3-beta.7". The agent sends its protocol version in this form and the
// device answers with its own.
namespace semver {

enum class prerelease : std::uint8_t {
    alpha = 0,
    beta = 1,
    rc = 2,
    none = 3,
};

struct version {
    std::uint8_t major = 0;
    std::uint8_t minor = 1;
    std::uint8_t patch = 0;
    semver::prerelease prerelease_kind = semver::prerelease::none;
    std::uint8_t prerelease_number = 0;

    // Reads the whole of `text`: three numbers of at most 255 joined by ".",
    // optionally "-" and alpha, beta or rc in any letter case, optionally "."
    // and a number of at most 255. Throws std::invalid_argument otherwise.
    static version from_string(std::string_view text);

    // The text form: the pre-release word in lower case when there is one, its
    // number only when it is not 0.
    std::string to_string() const;

    friend bool operator==(const version&, const version&) = default;
};

}  // namespace semver
