// The firmware's USB device on the project's emulated USB bus, through the
// real libusb and usbfs code paths: lsusb lists the descriptors and strings
// the firmware gives, the host-data pipes carry libusb's bulk transfers to
// and from Linux, VQUSBTool runs its vendor self test, VQHIDTool describes
// the reports and fills the LEDs, VQDFUTool detaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dfutool/image/firmware_image.hpp"
#include "dfutool/image/testing/tool_run.hpp"
#include "kestrel2/usb/testing/emulated_dfu_device.hpp"
#include "kestrel2/usb/testing/program_run.hpp"
#include "tests/testbed/firmware_usb_bridge.hpp"

#include <libusb.h>

extern "C" {
#include "leds/leds_frame_buffer.h"
#include "main/main_fsm.h"
#include "main/main_startup.h"
#include "odr/intercore_odr_sync_in_fsm.h"
#include "odr/intercore_odr_sync_out_fsm.h"
#include "openamp/rpmsg_virtio_sim.h"
#include "persistent/persistent_data.h"
#include "routing/routing_indicators.h"
#include "sim/sim.h"
#include "sim/sim_leds.h"
#include "sim/sim_usb.h"
#include "usb/usbd_midi.h"
}

namespace m4_test {
namespace {

constexpr uint32_t kOdrChannel = 1024;  // "rpmsg-vq-odr" on the coprocessor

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

// How often the text occurs in the listing.
size_t occurrences(const std::string &listing, const std::string &text) {
  size_t count = 0;
  for (size_t at = listing.find(text); at != std::string::npos; at = listing.find(text, at + text.size())) {
    ++count;
  }
  return count;
}

// VQUSBTool's descriptor dump of the firmware's device in either MIDI mode:
// every descriptor read without a complaint, the strings, the decoded HID
// report descriptor and, in the MIDI 2.0 mode, the group terminal blocks of
// the second alternate setting.
TEST_F(FirmwareOnTheBus, UsbToolDumpsTheDescriptorsInEitherMidiMode) {
  struct Mode {
    uint8_t mode;
    size_t blocks;  // group terminal blocks dumped
  };
  for (const Mode &mode : {Mode{USBD_MIDI_OP_MODE_MIDI1, 0}, Mode{USBD_MIDI_OP_MODE_MIDI2, 4}}) {
    SCOPED_TRACE(mode.mode);
    FirmwareUSBBridge bridge(testbed, FirmwareLinuxSide{[&mode] {
                               Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
                               USBD_MIDI_vSetOpMode(mode.mode);  // as Linux's settings would
                               return Sim_bBoot();
                             },
                                                        {}});
    const auto run = VQ::Kestrel2::Testing::runOnBus({VQ_USBTOOL_PROGRAM, "-d", "0x2110", "-u"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("***"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TAMSOR K61 MK3 ODR"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Usage Page(VQ HID Page)"), std::string::npos) << run.out;
    EXPECT_EQ(occurrences(run.out, "Group Terminal Block #"), mode.blocks) << run.out;
  }
}

std::vector<uint8_t> persistentImage() {
  uint8_t *image = nullptr;
  uint32_t length = PERSISTENT_DATA_SIZE;
  if (PERSISTENT_DATA_iGetPtr(&image, 0, &length) != 0) {
    return {};
  }
  return std::vector<uint8_t>(image, image + length);
}

// VQUSBTool's vendor self test: the information requests, the persistent
// image's two halves read, written, verified and restored, the stalls.
TEST_F(FirmwareOnTheBus, UsbToolSelfTestRunsOnThePersistentImage) {
  FirmwareUSBBridge bridge(testbed);
  const std::vector<uint8_t> before = bridge.onFirmware(persistentImage);
  const auto run = VQ::Kestrel2::Testing::runOnBus({VQ_USBTOOL_PROGRAM, "-d", "0x2110", "-t"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char *line : {"TAMSOR K61 MK3\n", "Firmware Rev. 0x0341, 3.4.1\n",
                           "Get Flash ID:          0x73743332 - STMicroelectronics STM32 Family\n",
                           "Get PIC/FPGA(0) FW Version: 0x0341 (833)\n", "Get Device ID:  not supported\n",
                           "Set Device Data block: succeeded (read/write/verify/restore)\n",
                           "Stall unsupported requests: succeeded\n", "BCD Firmware Version: succeeded\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  EXPECT_EQ(bridge.onFirmware(persistentImage), before);
}

// VQHIDTool describes the device from the firmware's report descriptor.
TEST_F(FirmwareOnTheBus, HidToolDescribesTheReports) {
  FirmwareUSBBridge bridge(testbed);
  const auto run = VQ::Kestrel2::Testing::runOnBus({VQ_HIDTOOL_PROGRAM, "-d", "0x2110", "-i"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char *line : {"TAMSOR K61 MK3\n", "Firmware Rev. 0x0341, 3.4.1\n",
                           "Report(I): ID(01) Size(1) Count(40) Size(4) Count(2) \n",
                           "Report(O): ID(80) Size(8) Count(42) \n", "Report(F): ID(D9) Size(8) Count(32) \n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
}

// The sum of every colour the LED driver chips show.
uint64_t shownByTheChips() {
  uint64_t sum = 0;
  for (uint32_t chip = 0; chip < SIM_LED_CHIPS; ++chip) {
    for (uint32_t line = 0; line < 20; ++line) {
      for (uint32_t triple = 0; triple < 4; ++triple) {
        for (uint32_t colour = 0; colour < 3; ++colour) {
          sum += SimLeds_uShownChannel(chip, line, triple, colour);
        }
      }
    }
  }
  return sum;
}

// An LED report written by VQHIDTool fills the computer's layer, which the
// driver chips then show.
TEST_F(FirmwareOnTheBus, HidToolFillsTheLeds) {
  FirmwareUSBBridge bridge(testbed);
  constexpr uint8_t kUsbLayer = 0;
  const uint64_t before = bridge.onFirmware([] {
    const uint8_t sources[ROUTING_INDICATOR_GROUPS] = {kUsbLayer, kUsbLayer, kUsbLayer,
                                                       kUsbLayer, kUsbLayer, kUsbLayer};
    (void)ROUTING_INDICATORS_eUpdateSources(sources);
    Sim_vRunUntil(Sim_uGetNowUs() + 30000);
    return shownByTheChips();
  });
  std::vector<std::string> args = {VQ_HIDTOOL_PROGRAM, "-d", "0x2110", "-w", "0x80"};
  args.insert(args.end(), 42, "0x25");
  const auto run = VQ::Kestrel2::Testing::runOnBus(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<uint8_t> codes = bridge.onFirmware([] {
    Sim_vRunUntil(Sim_uGetNowUs() + 30000);
    const LedsFrameEntry *layer = nullptr;
    std::vector<uint8_t> first(42);
    if (LEDs_FrameBuffer_eGetPtrFrame(kUsbLayer, &layer) == 0) {
      std::transform(layer, layer + first.size(), first.begin(), [](const LedsFrameEntry &led) { return led.uCode; });
    }
    return first;
  });
  EXPECT_EQ(codes, std::vector<uint8_t>(42, 0x25));
  EXPECT_NE(bridge.onFirmware(shownByTheChips), before);
}

// A firmware image file for the K61, as the image converters write it.
void writeImageFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  using dfutool::FirmwareImage;
  auto image = FirmwareImage::create(static_cast<uint32_t>(bytes.size()), FirmwareImage::eFormatBIN);
  image->resize(static_cast<uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), image->data());
  image->productId = 0x2110;
  image->version = 0x0342;
  ASSERT_TRUE(image->addSuffix(FirmwareImage::eFormatDFU));
  std::FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(image->writeFile(file));
  std::fclose(file);
}

// The bytes the simulator's Linux received on "rpmsg-vq-odr" (firmware thread).
std::vector<uint8_t> odrAtLinux;

void recordAtLinux(void *, uint32_t source, uint32_t, const uint8_t *payload, uint32_t length) {
  if (source == kOdrChannel) {
    odrAtLinux.insert(odrAtLinux.end(), payload, payload + length);
  }
}

// The host-data Sync pipes through the real libusb: the computer's bulk
// transfer on 0x03 reaches Linux on "rpmsg-vq-odr", Linux's message there
// reaches the computer's bulk read on 0x83.
TEST_F(FirmwareOnTheBus, HostDataPipesCarryBytesBetweenLibusbAndLinux) {
  FirmwareUSBBridge bridge(testbed);
  const bool running = bridge.onFirmware([] {
    odrAtLinux.clear();
    SimRpmsg_vSetLinuxReceiver(recordAtLinux, nullptr);
    const uint8_t open[2] = {0, 0};
    (void)SimRpmsg_bLinuxSend(kOdrChannel + 0x1000, kOdrChannel, open, sizeof open);
    Sim_vRunUntil(Sim_uGetNowUs() + 600000);  // the host reported after 50 configured ticks
    return eStateODRSyncOutFSM == ODR_SYNC_OUT_STATE_RUNNING && eStateODRSyncInFSM == ODR_SYNC_IN_STATE_IDLE;
  });
  ASSERT_TRUE(running);

  libusb_context *context = nullptr;
  ASSERT_EQ(libusb_init(&context), 0);
  const auto &device = bridge.deviceDescriptor();
  libusb_device_handle *handle = libusb_open_device_with_vid_pid(
      context, static_cast<uint16_t>(device[8] | device[9] << 8), static_cast<uint16_t>(device[10] | device[11] << 8));
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(libusb_claim_interface(handle, 3), 0);

  std::vector<uint8_t> toLinux(700);
  std::iota(toLinux.begin(), toLinux.end(), 0);
  int transferred = 0;
  EXPECT_EQ(libusb_bulk_transfer(handle, 0x03, toLinux.data(), static_cast<int>(toLinux.size()), &transferred, 2000), 0);
  EXPECT_EQ(transferred, 700);
  EXPECT_EQ(bridge.onFirmware([] {
    Sim_vRunUntil(Sim_uGetNowUs() + 2000);
    return odrAtLinux;
  }),
            toLinux);

  const std::vector<uint8_t> toHost = {'h', 'e', 'l', 'l', 'o'};
  ASSERT_TRUE(bridge.onFirmware([&toHost] {
    return SimRpmsg_bLinuxSend(kOdrChannel + 0x1000, kOdrChannel, toHost.data(), static_cast<uint32_t>(toHost.size()));
  }));
  std::vector<uint8_t> received(512);
  EXPECT_EQ(libusb_bulk_transfer(handle, 0x83, received.data(), static_cast<int>(received.size()), &transferred, 2000),
            0);
  received.resize(static_cast<size_t>(transferred));
  EXPECT_EQ(received, toHost);

  libusb_release_interface(handle, 3);
  libusb_close(handle);
  libusb_exit(context);
}

// A string of the firmware's device, as text.
std::string firmwareString(FirmwareUSBBridge &bridge, uint8_t index) {
  return bridge.onFirmware([index] {
    SimUsbSetup setup{0x80, 6, static_cast<uint16_t>(0x0300 | index), 0x0409, 255};
    std::vector<uint8_t> data(255);
    uint32_t length = 0;
    std::string text;
    if (SimUsb_eControl(&setup, data.data(), &length) == SIM_USB_ACK) {
      for (uint32_t at = 2; at + 1 < length; at += 2) {
        text.push_back(static_cast<char>(data[at]));
      }
    }
    return text;
  });
}

// VQDFUTool's detach reaches the firmware, which asks Linux for DFU mode and
// shuts down; the keyboard then comes back as the boot loader's DFU device
// (emulated here), and the tool writes the image into it.
TEST_F(FirmwareOnTheBus, DfuToolDetachesTheFirmwareAndWritesTheBootLoader) {
  FirmwareUSBBridge bridge(testbed);
  dfutool::testing::TemporaryFolder folder;
  const std::string path = folder / "fw.dfu";
  std::vector<uint8_t> firmware(3000);
  std::iota(firmware.begin(), firmware.end(), 0);
  writeImageFile(path, firmware);

  // The boot loader's device carries the keyboard's strings.
  const std::string manufacturer = firmwareString(bridge, 1);
  const std::string product = firmwareString(bridge, 2);
  const std::string serial = firmwareString(bridge, 3);
  std::unique_ptr<VQ::Kestrel2::Testing::EmulatedDFUDevice> bootLoader;
  std::thread reboot([&] {
    if (!bridge.waitUntilHidden(std::chrono::seconds(10))) {
      return;
    }
    bridge.unplug();
    VQ::Kestrel2::Testing::EmulatedDFUSpec spec;
    spec.application.vendorId = static_cast<uint16_t>(bridge.deviceDescriptor()[8] | bridge.deviceDescriptor()[9] << 8);
    spec.application.productId = 0x2110;
    spec.application.manufacturer = manufacturer;
    spec.application.product = product;
    spec.application.serialNumber = serial;
    spec.startInDFUMode = true;
    spec.manifestationTime = std::chrono::milliseconds(10);
    bootLoader = std::make_unique<VQ::Kestrel2::Testing::EmulatedDFUDevice>(
        testbed, std::move(spec), VQ::Kestrel2::Testing::EmulatedDFUDevice::Timing::Real);
  });
  const auto run = VQ::Kestrel2::Testing::runOnBus({VQ_DFUTOOL_PROGRAM, "-w", path});
  reboot.join();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "\n\n");
  EXPECT_EQ(run.err.rfind("-> sending DFU_DETACH...\n-> done.\n-> Waiting for device to re-enumerate...\n-> done.\n", 0),
            0U)
      << run.err;
  EXPECT_EQ(bridge.onFirmware([] { return eStateMainFSM; }), MAIN_STATE_SHUT_DOWN);
  EXPECT_EQ(bridge.onFirmware([] { return std::string(Sim_pcGetTrace()); }).find("Request reboot for DFU failed."),
            std::string::npos);
  ASSERT_NE(bootLoader, nullptr);
  EXPECT_EQ(bootLoader->flash(), firmware);
}

// dfu-util, a DFU host of its own, finds the firmware's DFU runtime
// interface and detaches it as the project's tool does: the firmware asks
// Linux for DFU mode and shuts down.
TEST_F(FirmwareOnTheBus, DfuUtilListsTheRuntimeInterfaceAndDetachesIt) {
  FirmwareUSBBridge bridge(testbed);
  const auto &device = bridge.deviceDescriptor();
  char ids[16];
  std::snprintf(ids, sizeof ids, "%02x%02x:%02x%02x", device[9], device[8], device[11], device[10]);
  const std::string serial = firmwareString(bridge, 3);

  const auto listing = VQ::Kestrel2::Testing::runOnBus({"/usr/bin/dfu-util", "-l"}, true);
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  EXPECT_NE(listing.out.find(std::string("Found Runtime: [") + ids + "]"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("cfg=1, intf=4"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("serial=\"" + serial + "\""), std::string::npos) << listing.out;

  const auto detach = VQ::Kestrel2::Testing::runOnBus({"/usr/bin/dfu-util", "-d", ids, "-e"}, true);
  EXPECT_EQ(detach.exitCode, 0) << detach.out << detach.err;
  EXPECT_TRUE(bridge.waitUntilHidden(std::chrono::seconds(10))) << detach.out << detach.err;
  EXPECT_EQ(bridge.onFirmware([] { return eStateMainFSM; }), MAIN_STATE_SHUT_DOWN);
  EXPECT_EQ(bridge.onFirmware([] { return std::string(Sim_pcGetTrace()); }).find("Request reboot for DFU failed."),
            std::string::npos);
}

}  // namespace
}  // namespace m4_test
