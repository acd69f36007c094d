// The firmware's USB device on the project's emulated USB bus, as lsusb sees
// it: the descriptors the firmware gives, its strings and its class
// descriptors, through the real libusb and usbfs code paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "kestrel2/usb/testing/program_run.hpp"
#include "tests/testbed/firmware_usb_bridge.hpp"

namespace m4_test {
namespace {

// The values after every occurrence of the field name, as lsusb prints them.
std::vector<std::string> fieldValues(const std::string &listing, const std::string &name) {
  std::vector<std::string> values;
  std::istringstream words(listing);
  for (std::string word; words >> word;) {
    if (word == name) {
      words >> word;
      values.push_back(word);
    }
  }
  return values;
}

class FirmwareOnTheBus : public testing::Test {
 protected:
  VQ::Kestrel2::Testing::USBTestbed testbed;
};

TEST_F(FirmwareOnTheBus, LsusbListsTheFirmwaresDescriptors) {
  FirmwareUSBBridge bridge(testbed);
  const auto &device = bridge.deviceDescriptor();
  char ids[16];
  std::snprintf(ids, sizeof ids, "%02x%02x:%02x%02x", device[9], device[8], device[11], device[10]);
  const auto lsusb = VQ::Kestrel2::Testing::runOnBus({"/usr/bin/lsusb", "-v", "-d", ids}, true);
  ASSERT_EQ(lsusb.exitCode, 0) << lsusb.err;

  EXPECT_EQ(fieldValues(lsusb.out, "bcdDevice"), std::vector<std::string>{"3.41"});
  EXPECT_EQ(fieldValues(lsusb.out, "bNumInterfaces"), std::vector<std::string>{"7"});
  // The configuration (MIDI 1.0 mode), then the audio control and MIDI
  // streaming headers.
  EXPECT_EQ(fieldValues(lsusb.out, "wTotalLength"), (std::vector<std::string>{"0x013b", "0x0009", "0x007d"}));
  // The strings come from the firmware: product, interfaces, serial.
  EXPECT_NE(lsusb.out.find("TAMSOR K61 MK3 ODR"), std::string::npos) << lsusb.out;
  EXPECT_NE(lsusb.out.find("TAMSOR K61 MK3 Console Data"), std::string::npos);
  EXPECT_EQ(fieldValues(lsusb.out, "iSerial"), std::vector<std::string>{"3"});
  // Every endpoint of the configuration, the host-data pipes among them.
  const std::vector<std::string> endpoints = fieldValues(lsusb.out, "bEndpointAddress");
  EXPECT_EQ(endpoints.size(), 10u);
  for (const char *pipe : {"0x03", "0x83", "0x04"}) {
    EXPECT_NE(std::find(endpoints.begin(), endpoints.end(), pipe), endpoints.end()) << pipe;
  }
}

}  // namespace
}  // namespace m4_test
