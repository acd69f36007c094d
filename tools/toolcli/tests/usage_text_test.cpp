#include "toolcli/usage_text.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace toolcli {
namespace {

std::string const kBanner = " * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";

UsageText sample()
{
    UsageText text;
    text.title = "VQ Sample Tool";
    text.version = "1.2.3-dev";
    text.usage = {"    Usage: Sample [options]", "", "      options:  -h[elp]", ""};
    text.helpBeforeDevices = {"     -device:   select the device, Name can be"};
    text.deviceRows = [](VQ::Kestrel2::USBDeviceDB::Entry const& entry) { return entry.productId == 0x2110; };
    text.helpAfterDevices = {"     -help:     this text", ""};
    return text;
}

std::string printed(UsageText const& text, bool help)
{
    std::ostringstream out;
    printUsage(out, text, help);
    return out.str();
}

TEST(UsageText, FramesTheToolsLinesWithTheBanner)
{
    EXPECT_EQ(printed(sample(), false), "\n" + kBanner + "\n\n"
                                        "    VQ Sample Tool\n"
                                        "    Version 1.2.3-dev\n\n"
                                        "    Usage: Sample [options]\n\n"
                                        "      options:  -h[elp]\n\n" +
                                            kBanner + "\n\n");
}

TEST(UsageText, HelpListsTheChosenDevicesBetweenItsLines)
{
    UsageText text = sample();
    text.notice = "Copyright notice";
    EXPECT_EQ(printed(text, true), "\n" + kBanner + "\n\n"
                                   "    VQ Sample Tool\n"
                                   "    Version 1.2.3-dev\n"
                                   "    Copyright notice\n\n"
                                   "    Usage: Sample [options]\n\n"
                                   "      options:  -h[elp]\n\n"
                                   "    Help:\n\n"
                                   "     -device:   select the device, Name can be\n"
                                   "                   'Plenara Tamsor K61 MK3', pmxm3-61\n"
                                   "     -help:     this text\n\n" +
                                       kBanner + "\n\n");

    text.deviceRows = nullptr;
    EXPECT_EQ(printed(text, true).find("'"), std::string::npos);
}

}  // namespace
}  // namespace toolcli
