#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VQ::GP {

// A version number as read from a version text: semantic versions
// ("1.2.3-alpha.1+build.5") and the looser forms of product versions
// ("2.5 (R123)", "1.2.3.4").
struct Version {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t patch = 0;
    uint32_t build = 0;
    std::vector<std::string> preRelease;  // dot-separated pre-release identifiers
    std::string buildMetadata;            // the part after "+"
    bool hasBuildNumber = false;          // a fourth number was given

    bool operator==(const Version&) const = default;
};

// Parses a version text; an unreadable text gives the default (zero) version.
// A number that does not fit an int throws std::out_of_range.
Version parseVersion(std::string text);

}  // namespace VQ::GP
