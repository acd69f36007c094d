#include "base/util/environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vq::util {
namespace {

constexpr const char* variable = "VQ_UTIL_TEST_VARIABLE";

class Environment : public ::testing::Test {
protected:
    void TearDown() override { ::unsetenv(variable); }
    static void set(const char* value) { ::setenv(variable, value, 1); }
};

TEST_F(Environment, FlagIsTrueForExactlyTheAcceptedTexts)
{
    for (const char* value : {"1", "ON", "TRUE", "Y", "on", "true", "y"}) {
        set(value);
        EXPECT_TRUE(getenv_flag(variable)) << value;
    }
    for (const char* value : {"yes", "True", "On", "2", "0", " 1", "1 ", "", "Yes", "t", "ONE", "onn"}) {
        set(value);
        EXPECT_FALSE(getenv_flag(variable)) << '"' << value << '"';
    }
}

TEST_F(Environment, FlagIsFalseWhenUnset)
{
    EXPECT_FALSE(getenv_flag(variable));
}

TEST_F(Environment, GetenvReturnsTheValueOrTheFallbackItself)
{
    const char* fallback = "/dev/mmcblk0p6";
    EXPECT_EQ(getenv(variable, fallback), fallback);
    EXPECT_EQ(getenv(variable, nullptr), nullptr);

    set("");
    ASSERT_NE(getenv(variable, fallback), nullptr);
    EXPECT_STREQ(getenv(variable, fallback), "");

    set("/dev/sda2");
    EXPECT_STREQ(getenv(variable, fallback), "/dev/sda2");
}

}  // namespace
}  // namespace vq::util
