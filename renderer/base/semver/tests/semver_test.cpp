#include "base/semver/semver.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using semver::prerelease;
using semver::version;

TEST(SemverVersion, ReadsValidTexts)
{
    struct row {
        std::string text;
        version expected;
    };
    const std::vector<row> rows{
        {"2.4.0", {2, 4, 0, prerelease::none, 0}},
        {"255.0.1", {255, 0, 1, prerelease::none, 0}},
        {"01.2.3", {1, 2, 3, prerelease::none, 0}},
        {"1.2.3-rc", {1, 2, 3, prerelease::rc, 0}},
        {"2.4.0-RC", {2, 4, 0, prerelease::rc, 0}},
        {"1.2.3-RC.2", {1, 2, 3, prerelease::rc, 2}},
        {"3.0.4-rc.2", {3, 0, 4, prerelease::rc, 2}},
        {"1.2.3-Beta", {1, 2, 3, prerelease::beta, 0}},
        {"0.0.0-alpha.255", {0, 0, 0, prerelease::alpha, 255}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(version::from_string(r.text), r.expected) << r.text;
    }
}

TEST(SemverVersion, RefusesAnyOtherTextWithOneMessage)
{
    const std::vector<std::string> invalid{
        "",           "1.2",          "2.4",          "1.2.3.4",        "2.4.0.1",     "256.0.0",
        "1.256.0",    "1.2.256",      "2.4.0+build",  "1.2.3-",         "2.4.0-",      "1.2.3-gamma",
        "1.2.3-rcx",  "1.2.3-rc.",    "1.2.3-rc.256", "2.4.0-rc.256",   "1.2.3 ",      " 1.2.3",
        "1..3",       "1.2.3-rc.2x",  "-1.2.3",       "1.2.3-rc-2",     "a.b.c",       "99999999999.0.0",
    };
    for (const std::string& text : invalid) {
        try {
            version::from_string(text);
            ADD_FAILURE() << "accepted \"" << text << '"';
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "semver::version::from_string invalid version.") << text;
        }
    }
}

TEST(SemverVersion, WritesThePreReleaseWordAndANumberOtherThanZero)
{
    struct row {
        version value;
        std::string text;
    };
    const std::vector<row> rows{
        {{2, 4, 0, prerelease::none, 0}, "2.4.0"},
        {{3, 0, 4, prerelease::rc, 0}, "3.0.4-rc"},
        {{1, 2, 3, prerelease::rc, 0}, "1.2.3-rc"},
        {{1, 2, 3, prerelease::beta, 7}, "1.2.3-beta.7"},
        {{1, 2, 3, prerelease::none, 7}, "1.2.3"},
        {{255, 255, 255, prerelease::alpha, 255}, "255.255.255-alpha.255"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(r.value.to_string(), r.text);
    }
    EXPECT_EQ(version{}, (version{0, 1, 0, prerelease::none, 0}));
}

}  // namespace
