// The composite USB device against the simulator's USB host: descriptors
// byte by byte per model and MIDI mode, strings, serial and bcdDevice,
// enumeration, endpoint 0's stages and its IN time-out recovery.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "m4_test_names.hpp"
#include "sim_fixture.hpp"
#include "usb_host.hpp"

extern "C" {
#include "main/main_startup.h"
#include "sim/sim_usb.h"
#include "hid/hid_report_descriptor.h"
#include "leds/leds_globals.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_composite_identity.h"
#include "usb/usbd_core.h"
#include "usb/usbd_custom_hid_if.h"
#include "usb/usbd_midi.h"
#include "system/trace_log.h"
#include "persistent/persistent_data.h"
}

namespace m4_test {
namespace {

using Bytes = std::vector<uint8_t>;

#if defined(M4_MODEL_K49)
constexpr uint16_t kProductId = 0x2100;
#elif defined(M4_MODEL_K61)
constexpr uint16_t kProductId = 0x2110;
#elif defined(M4_MODEL_K88)
constexpr uint16_t kProductId = 0x2120;
#else
constexpr uint16_t kProductId = 0x2410;
#endif
// Prefix of the firmware's string descriptors: index 2 is this text alone, and the interface and
// jack strings append a word to it. On the K61 build it is "TAMSOR K61 MK3".
const std::string kProduct = std::string("TAMSOR ") + M4_MODEL_NAME + " MK3";

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The configuration as the host must see it, from the device's tables.
Bytes expectedConfiguration(bool midi2) {
  // The MIDI 2.0 mode adds exactly the 44 bytes of midi2Alternate: 315 + 44 = 359. The 315 are 9
  // of header, 160 of midi1, 32 of hid and 114 of rest. Whoever changes a table below must change
  // these totals too, since they go into the header as wTotalLength.
  const uint16_t total = midi2 ? 359 : 315;
  const Bytes midi1 = {
      0x08, 0x0B, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x06,
      0x09, 0x24, 0x01, 0x00, 0x01, 0x09, 0x00, 0x01, 0x01, 0x09, 0x04, 0x01, 0x00, 0x02, 0x01, 0x03, 0x00,
      0x07, 0x07, 0x24, 0x01, 0x00, 0x01, 0x7D, 0x00, 0x06, 0x24, 0x02, 0x01, 0x28, 0x0D, 0x06, 0x24, 0x02,
      0x01, 0x2A, 0x0F, 0x06, 0x24, 0x02, 0x01, 0x2C, 0x0E, 0x06, 0x24, 0x02, 0x02, 0x29, 0x0D, 0x06, 0x24,
      0x02, 0x02, 0x2B, 0x0F, 0x06, 0x24, 0x02, 0x02, 0x2D, 0x0E, 0x09, 0x24, 0x03, 0x01, 0x32, 0x01, 0x29,
      0x01, 0x0D, 0x09, 0x24, 0x03, 0x01, 0x34, 0x01, 0x2B, 0x01, 0x0F, 0x09, 0x24, 0x03, 0x01, 0x36, 0x01,
      0x2D, 0x01, 0x0E, 0x09, 0x24, 0x03, 0x02, 0x33, 0x01, 0x28, 0x01, 0x0D, 0x09, 0x24, 0x03, 0x02, 0x35,
      0x01, 0x2A, 0x01, 0x0F, 0x09, 0x24, 0x03, 0x02, 0x37, 0x01, 0x2C, 0x01, 0x0E, 0x07, 0x05, 0x81, 0x02,
      0x00, 0x02, 0x00, 0x07, 0x25, 0x01, 0x03, 0x32, 0x34, 0x36, 0x07, 0x05, 0x01, 0x02, 0x00, 0x02, 0x00,
      0x07, 0x25, 0x01, 0x03, 0x28, 0x2A, 0x2C};
  // Alternate setting 1 of interface 1, on the same bulk endpoints 0x81 and 0x01 as setting 0. It
  // has to follow setting 0 directly and come before interface 2, so it is a block of its own that
  // is put in between.
  const Bytes midi2Alternate = {0x09, 0x04, 0x01, 0x01, 0x02, 0x01, 0x03, 0x00, 0x07, 0x07, 0x24,
                                0x01, 0x00, 0x02, 0x07, 0x00, 0x07, 0x05, 0x81, 0x02, 0x00, 0x02,
                                0x00, 0x07, 0x25, 0x02, 0x03, 0x01, 0x02, 0x03, 0x07, 0x05, 0x01,
                                0x02, 0x00, 0x02, 0x00, 0x07, 0x25, 0x02, 0x03, 0x01, 0x02, 0x04};
  // The HID report descriptor differs in length between the K32 and the other models. The length
  // goes into the HID descriptor low byte first: 1001 is 0x03E9, sent as 0xE9, 0x03.
  const uint16_t hidReport = kK32 ? 934 : 1001;
  const Bytes hid = {0x09, 0x04, 0x02, 0x00, 0x02, 0x03, 0x00, 0x00, 0x08, 0x09, 0x21,
                     0x11, 0x01, 0x00, 0x01, 0x22, static_cast<uint8_t>(hidReport & 0xFF),
                     static_cast<uint8_t>(hidReport >> 8), 0x07, 0x05, 0x82, 0x03, 0x40, 0x00, 0x01,
                     0x07, 0x05, 0x02, 0x03, 0x40, 0x00, 0x01};
  // The part that is the same in both MIDI modes: vendor interface 3 with the pipes 0x03, 0x83 and
  // 0x04, the DFU runtime interface 4, and the CDC pair 5 and 6 behind its association descriptor.
  const Bytes rest = {
      0x09, 0x04, 0x03, 0x00, 0x03, 0xFF, 0x0D, 0x00, 0x09, 0x07, 0x05, 0x03, 0x02, 0x00, 0x02, 0x00, 0x07,
      0x05, 0x83, 0x02, 0x00, 0x02, 0x00, 0x07, 0x05, 0x04, 0x02, 0x00, 0x02, 0x00, 0x09, 0x04, 0x04, 0x00,
      0x00, 0xFE, 0x01, 0x01, 0x0A, 0x09, 0x21, 0x0F, 0x00, 0x00, 0x00, 0x10, 0x10, 0x01, 0x08, 0x0B, 0x05,
      0x02, 0x02, 0x02, 0x01, 0x00, 0x09, 0x04, 0x05, 0x00, 0x01, 0x02, 0x02, 0x01, 0x0B, 0x05, 0x24, 0x00,
      0x10, 0x01, 0x05, 0x24, 0x01, 0x00, 0x06, 0x04, 0x24, 0x02, 0x02, 0x05, 0x24, 0x06, 0x05, 0x06, 0x07,
      0x05, 0x85, 0x03, 0x08, 0x00, 0x10, 0x09, 0x04, 0x06, 0x00, 0x02, 0x0A, 0x00, 0x00, 0x0C, 0x07, 0x05,
      0x05, 0x02, 0x00, 0x02, 0x00, 0x07, 0x05, 0x84, 0x02, 0x00, 0x02, 0x00};
  // The interface count stays 7 in both modes, because an alternate setting is not an interface of
  // its own. 0x80 means bus powered, and 0xF0 in units of 2 mA is 480 mA.
  const Bytes header = {0x09, 0x02, static_cast<uint8_t>(total & 0xFF), static_cast<uint8_t>(total >> 8),
                        0x07, 0x01, 0x00, 0x80, 0xF0};
  return midi2 ? concat({header, midi1, midi2Alternate, hid, rest}) : concat({header, midi1, hid, rest});
}

// Builds the descriptor as the device sends it: total length, type 3, then UTF-16LE. Each
// character gets a zero high byte, so the text must be ASCII, and at most 126 characters fit the
// length byte. "Varquist" has 8 characters and gives a length of 2 + 16 = 18.
Bytes stringDescriptor(const std::string &text) {
  Bytes bytes = {static_cast<uint8_t>(2 + 2 * text.size()), 3};
  for (char c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0);
  }
  return bytes;
}

#define USB_DEVICE M4_SUITE(UsbDevice)
// Drives the device through raw control transfers. A test calls start() first, then configure() if
// the request needs a configured device; the descriptor and vendor requests also work without it.
class USB_DEVICE : public SimTest {
 protected:
  // Initialises the device before the simulated host attaches at the given speed. The speed
  // matters to the tests because it selects which configuration descriptor is returned.
  void start(PortUsbSpeed speed = PORT_USB_SPEED_HIGH) {
    ASSERT_TRUE(Sim_bRunGuarded(MX_USB_DEVICE_Init));
    ASSERT_EQ(SimUsb_eAttach(speed), SIM_USB_ACK);
  }

  // Runs a whole control transfer. The size of data on entry becomes wLength, and on return data
  // is cut to the length the simulator reported. A caller that uses the same buffer again must
  // therefore resize it first, or it asks for the shorter length.
  static SimUsbResult control(uint8_t type, uint8_t request, uint16_t value, uint16_t index, Bytes &data) {
    SimUsbSetup setup{type, request, value, index, static_cast<uint16_t>(data.size())};
    uint32_t length = 0;
    SimUsbResult result = SimUsb_eControl(&setup, data.data(), &length);
    data.resize(length);
    return result;
  }

  // Reads a descriptor and returns the bytes that arrived. The default of 1024 is larger than the
  // longest configuration (359), so the device, not the request, sets the length of the result.
  static Bytes descriptor(uint8_t type, uint8_t index, uint16_t length = 1024) {
    Bytes data(length);
    // wValue holds the type in the high byte and the index in the low byte: string 2 is 0x0302.
    EXPECT_EQ(control(0x80, 6, static_cast<uint16_t>(type << 8 | index), 0, data), SIM_USB_ACK);
    return data;
  }

  // For descriptors that are expected to stall; descriptor() would record a test failure for them.
  static SimUsbResult descriptorResult(uint8_t type, uint8_t index) {
    Bytes data(255);
    return control(0x80, 6, static_cast<uint16_t>(type << 8 | index), 0, data);
  }

  // SET_ADDRESS to 7, then SET_CONFIGURATION 1, in the order a host uses. Tests read the 7 back
  // later, so the two places go together.
  static void configure() {
    Bytes none;
    ASSERT_EQ(control(0x00, 5, 7, 0, none), SIM_USB_ACK);
    ASSERT_EQ(control(0x00, 9, 1, 0, none), SIM_USB_ACK);
  }
};

TEST_F(USB_DEVICE, DeviceDescriptorCarriesTheModelAndThePatchedBcdDevice) {
  start();
  // Descriptors carry 16-bit values low byte first: 0x2110 appears as 0x10, 0x21.
  uint8_t pid0 = kProductId & 0xFF;
  uint8_t pid1 = kProductId >> 8;
  EXPECT_EQ(descriptor(1, 0),
            (Bytes{18, 1, 0x00, 0x02, 0xEF, 0x02, 0x01, 64, M4_USB_VENDOR_ID & 0xFF, M4_USB_VENDOR_ID >> 8, pid0, pid1, 0x41, 0x03, 1, 2, 3, 1}));

  // The version text sets bcdDevice; text it cannot read keeps the value.
  const char version[] = "2.07.1";
  // The length leaves out the terminating null. "2.07.1" becomes 0x0207, seen below as 0x07, 0x02;
  // the third part of the version does not show in the value.
  EXPECT_EQ(USBD_COMPOSITE_iSetBCDDevice(version, sizeof version - 1), 0);
  EXPECT_THAT(descriptor(1, 0), testing::ElementsAreArray(Bytes{18, 1, 0x00, 0x02, 0xEF, 0x02, 0x01, 64, 0x55,
                                                                0x3A, pid0, pid1, 0x07, 0x02, 1, 2, 3, 1}));
  // Needs the accepted version above: byte 12, the low byte of bcdDevice, must still be that
  // version's 0x07 after each refusal and not the initial 0x41.
  for (const char *refused : {"2.0", "v2.07", "100.1x"}) {
    EXPECT_EQ(USBD_COMPOSITE_iSetBCDDevice(refused, static_cast<uint32_t>(strlen(refused))), 3) << refused;
    EXPECT_EQ(USBD_COMPOSITE_eGetStateBCDDevice(), USBD_COMPOSITE_BCD_REFUSED);
    EXPECT_EQ(descriptor(1, 0)[12], 0x07);
  }
  // The device qualifier has no IDs and no bcdDevice, so the version set above leaves no mark on
  // it.
  EXPECT_EQ(descriptor(6, 0), (Bytes{0x0A, 0x06, 0x00, 0x02, 0xEF, 0x02, 0x01, 64, 1, 0}));
}

TEST_F(USB_DEVICE, ConfigurationMatchesTheTablesWithAndWithoutMidi2) {
  for (bool midi2 : {false, true}) {
    // Each round starts from a fresh power-on, and the MIDI mode is chosen before the device is
    // initialised and attached, so the first read already gets the right table.
    Sim_vPowerOn();
    USBD_MIDI_vSetOpMode(midi2 ? USBD_MIDI_OP_MODE_MIDI2 : USBD_MIDI_OP_MODE_MIDI1);
    start();
    const Bytes expected = expectedConfiguration(midi2);
    EXPECT_EQ(descriptor(2, 0), expected) << midi2;
    // A short read gets the first bytes only, however the packets fall.
    for (uint16_t length : {9, 64, 130}) {
      // The lengths cover the packet boundaries of the 64-byte endpoint 0: 9 is the bare header,
      // 64 exactly one full packet, and 130 is 64 + 64 + 2.
      EXPECT_EQ(descriptor(2, 0, length), Bytes(expected.begin(), expected.begin() + length)) << length;
    }
  }
}

TEST_F(USB_DEVICE, FullSpeedGetsOneEmptyInterface) {
  // 18 bytes in all: the header and one interface without endpoints.
  const Bytes other = {0x09, 0x02, 0x12, 0x00, 0x01, 0x00, 0x00, 0x80, 0xF0,
                       0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  start(PORT_USB_SPEED_FULL);
  EXPECT_EQ(descriptor(2, 0), other);
  // Back at high speed, the same bytes must come as the other-speed configuration (type 7). The
  // type byte inside stays 0x02, which is why one table serves both checks.
  Sim_vPowerOn();
  start();
  EXPECT_EQ(descriptor(7, 0), other);
}

TEST_F(USB_DEVICE, StringsNameTheModelItsInterfacesAndJacks) {
  start();
  EXPECT_EQ(descriptor(3, 0), (Bytes{4, 3, 0x09, 0x04}));
  EXPECT_EQ(descriptor(3, 1), stringDescriptor("Varquist"));
  EXPECT_EQ(descriptor(3, 2), stringDescriptor(kProduct));
  // These indices are the ones the configuration tables refer to: 7 to 12 name the interfaces and
  // 13 to 15 the MIDI jacks (0x0D, 0x0E, 0x0F there). Index 6 is the bare product name.
  const std::vector<std::pair<uint8_t, std::string>> words = {
      {6, ""},      {7, " MIDI"}, {8, " HID"},         {9, " ODR"},          {10, " DFU"},
      {11, " Console CMD"},       {12, " Console Data"}, {13, " Main"}, {14, " Ext"}, {15, " DAW"}};
  for (const auto &[index, word] : words) {
    EXPECT_EQ(descriptor(3, index), stringDescriptor(kProduct + word)) << int(index);
  }
  // The Microsoft OS string descriptor. Its second last byte, 0xB0, tells Windows which bRequest
  // to use for the OS feature descriptors; the tests below send that same request.
  EXPECT_EQ(descriptor(3, 0xEE),
            (Bytes{18, 3, 'M', 0, 'S', 0, 'F', 0, 'T', 0, '1', 0, '0', 0, '0', 0, 0xB0, 0}));
  // The gaps in the table, the first index behind it and the neighbour of 0xEE.
  for (uint8_t index : {4, 5, 16, 0xED}) {
    EXPECT_EQ(descriptorResult(3, index), SIM_USB_STALL) << int(index);
  }
  // The HID descriptor belongs to an interface, so a request to the device for type 0x21 stalls.
  // The HID test reads it from interface 2.
  EXPECT_EQ(descriptorResult(0x21, 0), SIM_USB_STALL);
  // The serial: a placeholder until the seed arrives, then its digits.
  EXPECT_EQ(descriptor(3, 3), stringDescriptor("XXXXXXXX"));
  // The seed is a little-endian number: EF BE AD 0B is 0x0BADBEEF, printed as eight hexadecimal
  // digits.
  uint8_t seed[4] = {0xEF, 0xBE, 0xAD, 0x0B};
  EXPECT_EQ(USBD_COMPOSITE_iSetUSBSerialNumber(seed, 4), 0);
  EXPECT_EQ(descriptor(3, 3), stringDescriptor("0BADBEEF"));
}

TEST_F(USB_DEVICE, EnumeratesAndConfigures) {
  start();
  EXPECT_EQ(MX_USB_DEVICE_uGetDeviceState(), USBD_STATE_DEFAULT);
  configure();
  EXPECT_EQ(SimUsb_uGetAddress(), 7);
  EXPECT_EQ(MX_USB_DEVICE_uGetDeviceState(), USBD_STATE_CONFIGURED);
  Bytes configuration(1);
  EXPECT_EQ(control(0x80, 8, 0, 0, configuration), SIM_USB_ACK);
  EXPECT_EQ(configuration, Bytes{1});
  Bytes none;
  // Configuration 1 is the single one offered, and 0x33 below is no standard request; both must
  // stall.
  EXPECT_EQ(control(0x00, 9, 2, 0, none), SIM_USB_STALL);
  EXPECT_EQ(control(0x00, 0x33, 0, 0, none), SIM_USB_STALL);
  // A stall ends with the next SETUP packet.
  Bytes status(2);
  EXPECT_EQ(control(0x80, 0, 0, 0, status), SIM_USB_ACK);
  // Neither self powered nor remote wakeup, in line with the 0x80 in the configuration header.
  EXPECT_EQ(status, (Bytes{0, 0}));
  SimUsb_vDetach();
  EXPECT_EQ(MX_USB_DEVICE_uGetDeviceState(), USBD_STATE_DEFAULT);
}

TEST_F(USB_DEVICE, SetupGoesToTheClassOwningTheInterfaceOrEndpoint) {
  start();
  Bytes alternate(1);
  EXPECT_EQ(control(0x81, 10, 0, 4, alternate), SIM_USB_STALL);  // not configured yet
  configure();
  Bytes none;
  for (uint16_t interface : {3, 4}) {
    EXPECT_EQ(control(0x01, 11, 1, interface, none), SIM_USB_ACK);
    // The previous control() call may have shortened the buffer, so it gets its one byte back
    // before each read.
    alternate.resize(1);
    EXPECT_EQ(control(0x81, 10, 0, interface, alternate), SIM_USB_ACK);
    EXPECT_EQ(alternate, Bytes{1}) << interface;
  }
  // Interfaces run from 0 to 6, so 7 is the first one that no class owns.
  for (uint16_t interface : {7, 0xFF}) {
    alternate.resize(1);
    EXPECT_EQ(control(0x81, 10, 0, interface, alternate), SIM_USB_STALL) << interface;
  }

  // The Microsoft OS request names its interface in wValue.
  Bytes properties(200);
  ASSERT_EQ(control(0xC1, 0xB0, 3, 5, properties), SIM_USB_ACK);
  // A 10-byte header and one 132-byte property section. The section holds size and type (8), the
  // name's length (2) and name (40), then the data's length (4) and data (78): 8 + 2 + 40 + 4 + 78
  // = 132.
  ASSERT_EQ(properties.size(), 142u);
  EXPECT_EQ(Bytes(properties.begin(), properties.begin() + 14),
            (Bytes{142, 0, 0, 0, 0x00, 0x01, 5, 0, 1, 0, 132, 0, 0, 0}));
  EXPECT_EQ(properties[18], 40);
  EXPECT_EQ(properties[20], 'D');
  // The 78 bytes are a GUID in braces, 38 characters, with its terminator, in UTF-16: 39 * 2. They
  // start at 64, so the closing brace is at 64 + 37 * 2 = 138 and the terminator at 140.
  EXPECT_EQ(properties[60], 78);
  EXPECT_EQ(properties[64], '{');
  EXPECT_EQ(properties[138], '}');
  EXPECT_EQ(properties[140], 0);
  properties.resize(10);
  EXPECT_EQ(control(0xC1, 0xB0, 3, 5, properties), SIM_USB_ACK);
  EXPECT_EQ(properties.size(), 10u);
  // A wrong interface, a wrong feature index, and an interface that does not exist.
  for (auto [value, index] : {std::pair<uint16_t, uint16_t>{4, 5}, {3, 4}, {9, 5}}) {
    properties.resize(142);
    EXPECT_EQ(control(0xC1, 0xB0, value, index, properties), SIM_USB_STALL) << value << " " << index;
  }

  // Endpoint requests: halt set and cleared on an owned endpoint, stalls
  // for endpoints no class owns.
  EXPECT_EQ(control(0x02, 3, 0, 0x83, none), SIM_USB_ACK);
  EXPECT_TRUE(SimUsb_bEndpointStalled(0x83));
  EXPECT_EQ(control(0x02, 1, 0, 0x83, none), SIM_USB_ACK);
  EXPECT_FALSE(SimUsb_bEndpointStalled(0x83));
  // 0x86 and 0x06 are in no descriptor, and 0x80 is the control endpoint, which belongs to the
  // core and not to a class.
  for (uint16_t endpoint : {0x86, 0x06, 0x80}) {
    EXPECT_EQ(control(0x02, 1, 0, endpoint, none), SIM_USB_STALL) << endpoint;
  }
  // DFU_DETACH is passed on to the main task; with none to take it, it stalls.
  EXPECT_EQ(control(0x21, 0, 1000, 4, none), SIM_USB_STALL);
  EXPECT_EQ(control(0x21, 3, 0, 4, none), SIM_USB_STALL);
}

// Vendor requests to the device: one row a request, with what it must
// answer (nullopt: a stall) against an image whose byte i is i % 251.
struct VendorCase {
  // bmRequestType: 0xC0 reads from the device, 0x40 writes to it.
  uint8_t type;
  uint8_t request;
  uint16_t value;
  uint16_t index;
  // wLength, and also the size of the buffer. The answer may be shorter where the device clamps
  // the read.
  uint16_t length;
  std::optional<Bytes> answer;
};

// The modulus 251 keeps the image's two halves apart: byte 256 is 5, whereas a pattern repeating
// every 256 bytes would make it equal to byte 0 and hide a missing half offset.
Bytes imageBytes(uint32_t offset, uint32_t count) {
  Bytes bytes;
  for (uint32_t i = offset; i < offset + count; ++i) {
    bytes.push_back(static_cast<uint8_t>(i % 251));
  }
  return bytes;
}

TEST_F(USB_DEVICE, VendorRequestsReadWithTheirOffsetsClampsAndStalls) {
  Bytes image = imageBytes(0, 512);
  PERSISTENT_DATA_vWrite(image.data(), 0, 512);
  start();  // no configuration needed
  // Request 0x12 reads at wIndex and 0x13 at 256 + wIndex, cut at the end of the 512 bytes: 0x13
  // with index 252 and length 16 gives the 4 bytes from 508. Index 0xFFFC must stall: added up in
  // 16 bits it would wrap to 252, a valid offset. For 0xB3 the index selects an item instead; item
  // 0 is the image from 264 to its end, 248 bytes.
  const std::vector<VendorCase> cases = {
      {0xC0, 0x12, 0, 0, 8, imageBytes(0, 8)},
      {0xC0, 0x12, 0, 508, 16, imageBytes(508, 4)},
      {0xC0, 0x12, 0, 2, 4, std::nullopt},
      {0xC0, 0x12, 0, 512, 4, std::nullopt},
      {0xC0, 0x12, 0, 0, 0, std::nullopt},
      {0xC0, 0x13, 0, 0, 8, imageBytes(256, 8)},
      {0xC0, 0x13, 0, 252, 16, imageBytes(508, 4)},
      {0xC0, 0x13, 0, 256, 4, std::nullopt},
      {0xC0, 0x13, 0, 0xFFFC, 4, std::nullopt},
      {0xC0, 0xB3, 0, 28, 4, Bytes{0x41, 0x03, 0x00, 0x00}},
      {0xC0, 0xB3, 0, 28, 64, Bytes{0x41, 0x03, 0x00, 0x00}},
      {0xC0, 0xB3, 0, 0, 300, imageBytes(264, 248)},
      {0xC0, 0xB3, 0, 1, 4, imageBytes(284, 4)},
      {0xC0, 0xB3, 0, 28, 0, std::nullopt},
      {0xC0, 0xB3, 0, 5, 4, std::nullopt},
      {0xC0, 0xB3, 0, 29, 4, std::nullopt},  // no coprocessor identified yet
      {0xC0, 0xB3, 0, 31, 4, std::nullopt},
      {0xC0, 0xB3, 0, 32, 4, std::nullopt},
      {0xC0, 0xB0, 0, 5, 40, std::nullopt},
      {0xC0, 0xD1, 0, 0, 20, std::nullopt},
      {0xC0, 0xD1, 0, 60, 16, std::nullopt},
      {0xC0, 0xE0, 0, 0, 8, Bytes{0}},
      {0xC0, 0x11, 0, 0, 4, std::nullopt},
      {0x40, 0x84, 0, 0, 0, std::nullopt},
      {0x40, 0xB3, 0, 28, 0, std::nullopt},
  };
  for (const VendorCase &c : cases) {
    Bytes data(c.length);
    SimUsbResult result = control(c.type, c.request, c.value, c.index, data);
    SCOPED_TRACE(testing::Message() << std::hex << int(c.type) << "/" << int(c.request) << " index " << std::dec
                                    << c.index << " length " << c.length);
    if (c.answer) {
      EXPECT_EQ(result, SIM_USB_ACK);
      // Compares the length as well, since control() has cut data to what arrived.
      EXPECT_EQ(data, *c.answer);
    } else {
      EXPECT_EQ(result, SIM_USB_STALL);
    }
  }
  // The row 35 of request 0xD1 is checked on the larger models; for the K32 this test makes no
  // statement about it.
  if (!kK32) {
    Bytes entry(16);
    EXPECT_EQ(control(0xC0, 0xD1, 0, 35, entry), SIM_USB_STALL);
  }
  Bytes compat(64);
  EXPECT_EQ(control(0xC0, 0xB0, 0x1234, 4, compat), SIM_USB_ACK);
  // The compatible ID descriptor: a 16-byte header and one 24-byte section, although 64 bytes were
  // asked for. The section starts at 16 with the interface number, 3. The 0x1234 in wValue has no
  // effect on the answer.
  EXPECT_EQ(compat.size(), 40u);
  EXPECT_EQ(Bytes(compat.begin() + 16, compat.begin() + 24), (Bytes{3, 1, 'W', 'I', 'N', 'U', 'S', 'B'}));
  Bytes entry(16);
  EXPECT_EQ(control(0xC0, 0xD1, 0, 0, entry), SIM_USB_ACK);
  EXPECT_EQ(entry.size(), 16u);
  Bytes log(4096);
  TraceLog_vError("marker\n");
  EXPECT_EQ(control(0xC0, 0xD3, 0, 0, log), SIM_USB_ACK);
  // The answer ends at 2048 bytes even though the host asked for 4096.
  EXPECT_EQ(log.size(), 2048u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(log.data()), 2048).find("marker"), 18u);  // behind the time stamp and level
  // Pins D0-D3 are the hardware revision.
  Sim_vSetPin('D', 0, true);
  // D0 and D2 high give binary 0101, the 0x05 expected below.
  Sim_vSetPin('D', 2, true);
  Bytes revision(4);
  EXPECT_EQ(control(0xC0, 0xB3, 0, 2, revision), SIM_USB_ACK);
  EXPECT_EQ(revision, (Bytes{0x05, 0, 0, 0}));
}

TEST_F(USB_DEVICE, ImageWritesStayInRamUntilStoredAndThenApply) {
  start();
  Bytes write = {1, 2, 3, 4, 5, 6, 7, 8};
  Bytes data = Bytes(write.begin(), write.begin() + 6);
  EXPECT_EQ(control(0x40, 0x12, 0, 0, data), SIM_USB_STALL);
  data = Bytes(write.begin(), write.begin() + 8);
  // 256 + 252 + 8 = 516 runs past the 512 bytes. A read there is cut short, but a write is refused
  // as a whole.
  EXPECT_EQ(control(0x40, 0x13, 0, 252, data), SIM_USB_STALL);  // does not fit whole
  data = write;
  EXPECT_EQ(control(0x40, 0x12, 0, 0, data), SIM_USB_ACK);
  uint8_t *image = nullptr;
  uint32_t available = 0;
  ASSERT_EQ(PERSISTENT_DATA_iGetPtr(&image, 0, &available), 0);
  // The ninth byte is still 0, so the write ended where its data did and the two refused writes
  // left nothing here.
  EXPECT_EQ(Bytes(image, image + 9), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0}));

  // A serial seed and the check code written through 0x13; any wIndex of 0x10
  // applies the image again.
  Bytes seed = {0xEF, 0xBE, 0xAD, 0x0B};
  EXPECT_EQ(control(0x40, 0x13, 0, 4, seed), SIM_USB_ACK);
  Bytes check = {'s', 't', '3', '2'};
  // Index 28 of the second half is image offset 284, the same four bytes that item 1 of request
  // 0xB3 returns.
  EXPECT_EQ(control(0x40, 0x13, 0, 28, check), SIM_USB_ACK);
  // Writing the bytes alone applies nothing: the serial remains the placeholder until request
  // 0x10.
  EXPECT_EQ(descriptor(3, 3), stringDescriptor("XXXXXXXX"));
  // The items are applied again once the status stage has reached the host.
  SimUsbSetup store{0x40, 0x10, 0, 2, 0};
  uint32_t length = 0;
  // The transfer is split before its status stage so that the state can be checked in between;
  // with control() both moments would fall together.
  ASSERT_EQ(SimUsb_eControlNoStatus(&store, nullptr, &length), SIM_USB_ACK);
  EXPECT_NE(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_VALID);
  ASSERT_EQ(SimUsb_eControlStatus(&store), SIM_USB_ACK);
  EXPECT_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_VALID);
  EXPECT_EQ(descriptor(3, 3), stringDescriptor("0BADBEEF"));

  // No data to write: the status stage, and the image stays.
  for (uint8_t bRequest : {0x12, 0x13}) {
    Bytes none;
    EXPECT_EQ(control(0x40, bRequest, 0, 4, none), SIM_USB_ACK) << int(bRequest);
    EXPECT_EQ(control(0x40, bRequest, 0, 2, none), SIM_USB_STALL) << int(bRequest);  // offset refused still
  }
  EXPECT_EQ(Bytes(image, image + 9), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0}));
}

// Finds the text anywhere in the trace collected so far. The messages searched for begin with "]",
// the end of the log line's prefix, so the match starts exactly at the message.
bool traceHas(const std::string &text) { return std::string(Sim_pcGetTrace()).find(text) != std::string::npos; }

TEST_F(USB_DEVICE, InTimeoutOnTheLastPacketCompletesTheControlRead) {
  start();
  // 100 bytes go out as 64 + 36, so after one packet has been taken the next is the last.
  SimUsbSetup setup{0x80, 6, 0x0200, 0, 100};
  uint8_t packet[64];
  uint32_t length = 0;
  ASSERT_EQ(SimUsb_eSetup(&setup), SIM_USB_ACK);
  ASSERT_EQ(SimUsb_eControlInPacket(packet, &length), SIM_USB_ACK);
  EXPECT_EQ(length, 64u);
  // The host takes the short last packet but its acknowledgement is lost.
  SimUsb_vInjectInTimeout(0);
  EXPECT_TRUE(traceHas("]HAL_PCD_DataInTimeoutCallback: Timeout at end of data IN stage.\n"));
  EXPECT_EQ(USBD_uGetEP0State(), USBD_EP0_STATUS_OUT);
  EXPECT_EQ(SimUsb_eControlStatus(&setup), SIM_USB_ACK);
  EXPECT_EQ(USBD_uGetEP0State(), USBD_EP0_IDLE);
}

TEST_F(USB_DEVICE, InTimeoutMidTransferOnlyLogsAndInTheStatusStageGoesIdle) {
  start();
  // 200 bytes need four packets and none has been taken, so the time-out falls in the middle of
  // the transfer and the state stays at data IN.
  SimUsbSetup read{0x80, 6, 0x0200, 0, 200};
  ASSERT_EQ(SimUsb_eSetup(&read), SIM_USB_ACK);
  SimUsb_vInjectInTimeout(0);
  EXPECT_TRUE(traceHas("]HAL_PCD_DataInTimeoutCallback: Timeout during data IN stage.\n"));
  EXPECT_EQ(USBD_uGetEP0State(), USBD_EP0_DATA_IN);

  // Other endpoints' time-outs are ignored.
  std::string before = Sim_pcGetTrace();
  // The trace was copied into a string before this, so the comparison shows that endpoint 3 logged
  // nothing.
  SimUsb_vInjectInTimeout(3);
  EXPECT_EQ(before, Sim_pcGetTrace());

  // SET_ADDRESS has no data stage, so the SETUP leads straight to the status stage. It also
  // replaces the read that was left unfinished above.
  SimUsbSetup address{0x00, 5, 9, 0, 0};
  ASSERT_EQ(SimUsb_eSetup(&address), SIM_USB_ACK);
  EXPECT_EQ(USBD_uGetEP0State(), USBD_EP0_STATUS_IN);
  SimUsb_vInjectInTimeout(0);
  EXPECT_EQ(USBD_uGetEP0State(), USBD_EP0_IDLE);
  // With endpoint 0 already idle there is nothing to complete; the time-out is logged with state
  // 0.
  SimUsb_vInjectInTimeout(0);
  EXPECT_TRUE(traceHas("]HAL_PCD_DataInTimeoutCallback: Unhandled IN timeout. EP0 status: 0.\n"));
  // The next control transfer runs as usual.
  EXPECT_EQ(descriptor(1, 0).size(), 18u);
}

// The HID interface: its report descriptor, GET_REPORT of the current
// reports, input reports on 0x82 and output reports from 0x02 handed over
// with the length that arrived.
TEST_F(USB_DEVICE, HidSendsInputReportsAndHandsOverOutputReportsByTheirLength) {
  start();
  configure();
  uint32_t length = 0;
  const uint8_t *reportDescriptor = HID_puGetReportDescriptor(&length);
  // Longer than either model's report descriptor (934 or 1001 bytes), so the whole of it arrives.
  Bytes data(2048);
  ASSERT_EQ(control(0x81, 6, 0x2200, 2, data), SIM_USB_ACK);
  EXPECT_EQ(data, Bytes(reportDescriptor, reportDescriptor + length));
  data.resize(64);
  ASSERT_EQ(control(0x81, 6, 0x2100, 2, data), SIM_USB_ACK);
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 3), (Bytes{0x09, 0x21, 0x11}));
  data.resize(64);
  // wValue 0x0301 is report type 3 (feature) and ID 1. The answer starts with the ID; the unknown
  // ID 0x77 below stalls.
  ASSERT_EQ(control(0xA1, 0x01, 0x0301, 2, data), SIM_USB_ACK);
  EXPECT_EQ(data.at(0), 0x01);
  data.resize(64);
  EXPECT_EQ(control(0xA1, 0x01, 0x0377, 2, data), SIM_USB_STALL);

  const Bytes report = {0x01, 0, 0x10, 0, 0, 0, 0};
  EXPECT_EQ(CUSTOM_HID_SendReport(report.data(), 7), 0);
  // One report can be pending at a time: the second is refused until the host has read the first
  // from 0x82.
  EXPECT_EQ(CUSTOM_HID_SendReport(report.data(), 7), USBD_CUSTOM_HID_RESULT_BUSY);
  EXPECT_EQ(usbIn(0x82), report);
  EXPECT_EQ(usbIn(0x82), Bytes{});
  EXPECT_EQ(CUSTOM_HID_SendReport(report.data(), 7), 0);

  // A brightness report is taken; one cut short is refused; either way the
  // endpoint is armed again for the next report.
  const Bytes brightness = {0xF3, 0x21};
  ASSERT_EQ(SimUsb_eOut(0x02, brightness.data(), 2), SIM_USB_ACK);
  EXPECT_EQ(LEDs_Globals_uGetBrightnessSetpoint(), 0x21u);
  // Only the ID byte arrives this time, so the brightness must stay at 0x21.
  ASSERT_EQ(SimUsb_eOut(0x02, brightness.data(), 1), SIM_USB_ACK);
  EXPECT_EQ(LEDs_Globals_uGetBrightnessSetpoint(), 0x21u);
  // A new value, so that the setpoint changes only if the endpoint was armed again after the
  // refused report.
  const Bytes dimmer = {0xF3, 0x10};
  ASSERT_EQ(SimUsb_eOut(0x02, dimmer.data(), 2), SIM_USB_ACK);
  EXPECT_EQ(LEDs_Globals_uGetBrightnessSetpoint(), 0x10u);
  SimUsb_vDetach();
  EXPECT_EQ(CUSTOM_HID_SendReport(report.data(), 7), USBD_CUSTOM_HID_RESULT_FAIL);
}

// The device shows itself when the main stage starts and hides at shutdown;
// a DFU detach from the computer reaches the main state machine.
TEST_F(USB_DEVICE, TheMainStageShowsTheDeviceAndShutdownHidesIt) {
  // Scheduled before the boot, so that Linux's attach comes while the firmware is starting.
  Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
  ASSERT_TRUE(Sim_bBoot());
  ASSERT_GT(runUntilMainState(MAIN_STATE_HANDSHAKE, us(1000)), 0u);
  // Still hidden during the handshake; the connection must not show before the main stage.
  EXPECT_FALSE(SimUsb_bDeviceConnected());
  ASSERT_GT(runUntilMainState(MAIN_STATE_MAIN, us(12000), 1000), 0u);
  ASSERT_TRUE(SimUsb_bDeviceConnected());
  usbConfigure();
  EXPECT_EQ(MX_USB_DEVICE_uGetDeviceState(), USBD_STATE_CONFIGURED);

  // The detach asks Linux for DFU mode, then the coprocessor shuts down.
  EXPECT_EQ(usbRequest(0x21, 0, 1000, 4), SIM_USB_ACK);
  // The acknowledgement above covers the request alone. The shutdown follows in the firmware's
  // tasks, so simulated time has to pass before the state is checked.
  Sim_vRunUntil(Sim_uGetNowUs() + us(200));
  EXPECT_FALSE(traceHas("Request reboot for DFU failed."));
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_SHUT_DOWN);
  EXPECT_FALSE(SimUsb_bDeviceConnected());
}

}  // namespace
}  // namespace m4_test
