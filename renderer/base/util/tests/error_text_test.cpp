#include "base/util/error_text.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace vq::util {
namespace {

TEST(ErrorText, ErrnoPrintsAsTheSystemTextOrUnknownError)
{
    EXPECT_EQ(errno_text(ENOENT), "No such file or directory");
    EXPECT_EQ(errno_text(EPERM), "Operation not permitted");
    EXPECT_EQ(errno_text(99999), "unknown error");
    EXPECT_EQ(errno_text(-1), "unknown error");
}

TEST(ErrorText, ErrorCodePrintsAsCategoryColonValue)
{
    EXPECT_EQ(error_code_text(std::make_error_code(std::errc::no_such_file_or_directory)), "generic:2");
    EXPECT_EQ(error_code_text(std::error_code(13, std::system_category())), "system:13");
    EXPECT_EQ(error_code_text(std::error_code()), "system:0");
}

}  // namespace
}  // namespace vq::util
