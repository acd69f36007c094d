#include "board/versions/version_text.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

TEST(VersionText, SplitsMajorMinorAndPatchUpToABlank)
{
    const auto parts = split_version("2.5.1 rc");
    EXPECT_EQ(parts.major, "2");
    EXPECT_EQ(parts.minor, "5");
    EXPECT_EQ(parts.patch, "1");

    const auto short_text = split_version("7.1");
    EXPECT_EQ(short_text.major, "7");
    EXPECT_EQ(short_text.minor, "1");
    EXPECT_EQ(short_text.patch, "");
    EXPECT_EQ(split_version("7").major, "7");
}

TEST(VersionText, UsbVersionWritesMinorAndPatchTogether)
{
    EXPECT_EQ(usb_version_text("2.5.1"), "2.51");
    EXPECT_EQ(usb_version_text("3.1.4 beta"), "3.14");
    EXPECT_EQ(usb_version_text("6.6.6"), "6.66");
}

TEST(VersionText, PacksMajorMinorAndPatchIntoTheirOwnFields)
{
    struct example {
        const char* text;
        std::uint32_t packed;
    };
    for (const auto& e : {example{"2.5.1", 0x00020501}, example{"2.5.1 rc", 0x00020501},
                          example{"+2.+5.+1", 0x00020501}, example{"255.255.255", 0x00FFFFFF},
                          example{"65535.0.0", 0xFFFF0000}}) {
        EXPECT_EQ(lumeros_version_bcd_as_uint32_t(e.text), e.packed) << e.text;
    }
}

TEST(VersionText, RefusesPartsThatAreNoNumberOrWouldSpillIntoTheNextField)
{
    for (const char* text : {"2.x.1", "1.256.0", "1.2.300", "65536.0.0", "-1.2.3", " 1.2.3", "1.2", "", "1..3",
                             "1.2.3x", "++1.2.3"}) {
        vq::testing::log_capture log;
        EXPECT_EQ(lumeros_version_bcd_as_uint32_t(text), 0xFFFFFFFF) << text;
        EXPECT_THAT(log.lines(),
                    ElementsAre(std::string("error: lumeros_version_bcd_as_uint32_t: cannot convert version: ") + text));
    }
}

}  // namespace
}  // namespace vq::stm32mp1
