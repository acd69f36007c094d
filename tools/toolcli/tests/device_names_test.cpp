#include "toolcli/device_names.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace toolcli {
namespace {

using VQ::Kestrel2::USBDeviceDB;

std::string listed(RowChoice const& choice)
{
    std::ostringstream out;
    printDeviceNames(out, choice);
    return out.str();
}

TEST(DeviceNames, OneLinePerChosenRowInTableOrderWithEveryShortName)
{
    const std::string k32Code = USBDeviceDB::getEntry(0x2410)->names.at(2);
    EXPECT_EQ(listed([](USBDeviceDB::Entry const& entry) {
                  return entry.productId == 0x2410 || entry.productId == 0x2100;
              }),
              "                   'Plenara Tamsor K49 MK3', pmxm3-49\n"
              "                   'Tamsor K32', pmx32, " +
                  k32Code + "\n");
    EXPECT_EQ(listed([](USBDeviceDB::Entry const&) { return false; }), "");
}

TEST(DeviceNames, TheDFUChoiceTakesTheFlashableProductsOnly)
{
    const std::string lines = listed(hasDFUFilter);
    EXPECT_NE(lines.find("'Plenara Tamsor K61 MK3', pmxm3-61\n"), std::string::npos);
    EXPECT_NE(lines.find("'VQ FPGA Evaluation Board', fpga-eval\n"), std::string::npos);
    EXPECT_EQ(lines.find("'VQ USB Devices'"), std::string::npos);  // a generic row: no DFU filter
    EXPECT_EQ(lines.find("'Plenara Cadence Mobile'"), std::string::npos);  // audio only
    EXPECT_EQ(lines.find("'Plenara Knot 4'"), std::string::npos);  // HID only
}

}  // namespace
}  // namespace toolcli
