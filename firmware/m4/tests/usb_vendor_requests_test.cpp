// The vendor requests that reach the running firmware's LED task, LED driver
// chips, keybed and coprocessors, through the simulator's USB host.
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

extern "C" {
#include "leds/leds_driver_frames.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_fsm.h"
#include "leds/mbia128.h"
#include "persistent/persistent_data.h"
#include "sim/sim_leds.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_capsense_copro.h"
#include "k32/k32_main_copro_config.h"
#include "k32/k32_pitch_mod_copro.h"
#include "k32/k32_touchstrip_copro.h"
#else
#include "config/m4_model.h"
#include "erp/erp_copro_config.h"
#include "keybed/event_word.h"
#include "keybed/keybed_copro_config.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "routing/routing.h"
#include "touchstrip/touchstrip_copro_config.h"
#endif
}

namespace m4_test {
namespace {

#define USB_VENDOR M4_SUITE(UsbVendorRequests)
class USB_VENDOR : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
    usbConfigure();
  }

  // A vendor request to the device; IN requests get data.size() asked and
  // keep what came.
  static SimUsbResult request(uint8_t type, uint8_t bRequest, uint16_t value, uint16_t index, Bytes &data) {
    SimUsbSetup setup{type, bRequest, value, index, static_cast<uint16_t>(data.size())};
    uint32_t length = 0;
    SimUsbResult result = SimUsb_eControl(&setup, data.data(), &length);
    data.resize(length);
    return result;
  }

  static SimUsbResult out(uint8_t bRequest, uint16_t value, uint16_t index) {
    Bytes none;
    return request(0x40, bRequest, value, index, none);
  }

  static SimUsbResult in(uint8_t bRequest, uint16_t index, uint16_t length, Bytes &data) {
    data.assign(length, 0xEE);
    return request(0xC0, bRequest, 0, index, data);
  }
};

TEST_F(USB_VENDOR, LedRegisterAccessRefusesBadChipsLengthsAndBusyBuses) {
  Bytes value;
  ASSERT_EQ(in(0x82, 0x0005, 1, value), SIM_USB_ACK);  // chip 0, scan lines
  EXPECT_EQ(value, Bytes{SimLeds_psGetChip(0)->auRegisters[MBIA128_REG_SCAN_LINES]});
  EXPECT_EQ(out(0x82, 0x5A, 0x0140), SIM_USB_ACK);  // chip 1, register 0x40
  EXPECT_EQ(SimLeds_psGetChip(1)->auRegisters[0x40], 0x5A);
  ASSERT_EQ(in(0x82, 0x0140, 1, value), SIM_USB_ACK);
  EXPECT_EQ(value, Bytes{0x5A});

  const uint16_t beyond = static_cast<uint16_t>(SIM_LED_CHIPS << 8);
  const uint16_t lastChip = kK32 ? 0x0300 : 0x0600;
  EXPECT_EQ(in(0x82, static_cast<uint16_t>(lastChip + 5), 1, value), SIM_USB_ACK);
  EXPECT_EQ(in(0x82, static_cast<uint16_t>(lastChip + 0x100 + 5), 1, value), SIM_USB_STALL);
  EXPECT_EQ(in(0x82, beyond, 1, value), SIM_USB_STALL);
  EXPECT_EQ(in(0x82, 0x0005, 2, value), SIM_USB_STALL);
  EXPECT_EQ(out(0x82, 1, beyond), SIM_USB_STALL);

  // A frame that never completes keeps its bus busy: access to any chip on
  // that bus is refused, the LED task's own recovery aside.
  SimLeds_vInjectDmaStall(PORT_SPI3);
  runFor(10);
  EXPECT_EQ(in(0x82, 0x0005, 1, value), SIM_USB_STALL);
  EXPECT_EQ(out(0x82, 1, 0x0140), SIM_USB_STALL);
}

TEST_F(USB_VENDOR, LedTaskRequestsPauseTestAndShowWhatTheChipsGet) {
  Bytes result;
  EXPECT_EQ(in(0x84, 0, 214, result), SIM_USB_STALL);  // no self test yet
  EXPECT_EQ(out(0x80, 0, 0), SIM_USB_ACK);
  runFor(20);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_PAUSED);
  EXPECT_EQ(out(0x83, 0, 0), SIM_USB_ACK);
  runFor(200);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_SELF_TEST_DONE);
  ASSERT_EQ(in(0x84, 0, 1024, result), SIM_USB_ACK);
  EXPECT_EQ(result, Bytes(214, 0));
  EXPECT_EQ(out(0x81, 0, 0), SIM_USB_ACK);  // re-initialises the chips and resumes
  runFor(30);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);

  ASSERT_EQ(LEDs_FrameBuffer_eUpdateSingle(7, 0x2A, 1), 0);
  Bytes layer;
  ASSERT_EQ(in(0x85, 1, 1024, layer), SIM_USB_ACK);
  ASSERT_EQ(layer.size(), 380u);
  EXPECT_EQ(layer[14], 0x2A);
  EXPECT_EQ(in(0x85, 4, 16, layer), SIM_USB_STALL);

  uint8_t *frame = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(LEDs_DriverArch_iGetPtrFrame(2, &frame, &length), 0);
  Bytes sent;
  ASSERT_EQ(in(0x86, 2, 1024, sent), SIM_USB_ACK);
  EXPECT_EQ(sent, Bytes(frame, frame + length));
  EXPECT_EQ(in(0x86, SIM_LED_CHIPS, 16, sent), SIM_USB_STALL);

  // The log keeps the first writes since the last reset pulse only.
  const SimMbia128 *chip = SimLeds_psGetChip(0);
  const uint32_t before = chip->uLogCount + chip->uLogDropped;
  EXPECT_EQ(out(0x87, 0, 0), SIM_USB_ACK);
  EXPECT_EQ(chip->uLogCount + chip->uLogDropped, before + 1);
}

// Image writes from the computer are refused while Linux's image is arriving.
TEST_F(USB_VENDOR, ImageWritesWaitForLinuxTransferToEnd) {
  linuxOpen(kCtrl);
  const Bytes frame = controlFrame(0, Bytes(512, 0x11));
  ASSERT_TRUE(linuxSend(kCtrl, Bytes(frame.begin(), frame.begin() + 496)));
  runFor(1);
  Bytes write = {1, 2, 3, 4};
  EXPECT_EQ(request(0x40, 0x12, 0, 8, write), SIM_USB_STALL);
  ASSERT_TRUE(linuxSend(kCtrl, Bytes(frame.begin() + 496, frame.end())));
  runFor(1);
  write = {1, 2, 3, 4};
  EXPECT_EQ(request(0x40, 0x12, 0, 8, write), SIM_USB_ACK);
  uint8_t *image = nullptr;
  uint32_t available = 0;
  ASSERT_EQ(PERSISTENT_DATA_iGetPtr(&image, 4, &available), 0);
  EXPECT_EQ(Bytes(image, image + 12), (Bytes{0x11, 0x11, 0x11, 0x11, 1, 2, 3, 4, 0x11, 0x11, 0x11, 0x11}));
}

#if defined(M4_MODEL_K32)

TEST_F(USB_VENDOR, MainCoprocessorItemsAreSetOrRefused) {
  EXPECT_EQ(out(0xD4, 7, K32_MAIN_COPRO_ITEM_DEAD_TIME), SIM_USB_ACK);
  EXPECT_EQ(K32_Main_Copro_Config_uGetItem(K32_MAIN_COPRO_ITEM_DEAD_TIME), 7u);
  EXPECT_EQ(out(0xD4, 1, K32_MAIN_COPRO_ITEM_PEDAL_SETTINGS), SIM_USB_STALL);
  EXPECT_EQ(out(0xD4, 1, 8), SIM_USB_STALL);
  EXPECT_EQ(out(0xE1, 1, 0), SIM_USB_STALL);  // no keybed test on the K32
  Bytes version;
  EXPECT_EQ(in(0xB3, 30, 4, version), SIM_USB_STALL);
}

// Sliders take any item; a capacitive key's sensitivity needs item 0 and a
// key of 0-15 (key in the high byte of wValue).
TEST_F(USB_VENDOR, SliderAndCapacitiveKeySensitivities) {
  EXPECT_EQ(out(0xD5, 120, 7), SIM_USB_ACK);
  EXPECT_EQ(K32_Pitch_Mod_Copro_Config_uGetSensitivity(), 120u);
  EXPECT_EQ(out(0xD6, 90, 0), SIM_USB_ACK);
  EXPECT_EQ(K32_Touchstrip_Copro_Config_uGetSensitivity(), 90u);
  EXPECT_EQ(out(0xD7, 0x0F40, 0), SIM_USB_ACK);
  EXPECT_EQ(K32_Capsense_Copro_Config_uGetSensitivity(15), 0x40u);
  EXPECT_EQ(out(0xD7, 0x1040, 0), SIM_USB_STALL);  // key 16 is refused
  EXPECT_EQ(out(0xD7, 0x0140, 1), SIM_USB_STALL);  // item 1 is refused
  EXPECT_EQ(K32_Capsense_Copro_Config_uGetSensitivity(1), 16u);
}

#else

// Refused settings stall; accepted ones reach the chips' modules.
TEST_F(USB_VENDOR, CoprocessorAndKeybedSettersStallWhenRefused) {
  struct Case {
    uint8_t request;
    uint16_t value;
    uint16_t index;
    SimUsbResult result;
  };
  const std::vector<Case> cases = {
      {0xD5, 300, 0, SIM_USB_ACK},  {0xD5, 1, 2, SIM_USB_STALL}, {0xD6, 40, 1, SIM_USB_ACK},
      {0xD6, 1, 2, SIM_USB_STALL},  {0xD7, 30, 2, SIM_USB_ACK},  {0xD7, 1, 5, SIM_USB_STALL},
      {0xD7, 1, 0x0100, SIM_USB_ACK},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.request) << " item " << c.index);
    EXPECT_EQ(out(c.request, c.value, c.index), c.result);
  }
  EXPECT_EQ(Keybed_Copro_Config_uGetItem(2), 30u);
  EXPECT_EQ(Keybed_Copro_Config_uGetItem(0), 1u);

  EXPECT_EQ(out(0xE1, 1, 0), SIM_USB_ACK);
  EXPECT_TRUE(Keybed_Copro_Config_bTestKeybedActive());
  const uint8_t *test = nullptr;
  ASSERT_EQ(Keybed_Copro_Config_eGetPtrTestKeybed(&test), 0);
  Bytes info;
  ASSERT_EQ(in(0xE1, 0, 8, info), SIM_USB_ACK);
  EXPECT_EQ(info, Bytes(test, test + 3));
  EXPECT_EQ(in(0xE1, 0, 0, info), SIM_USB_STALL);
}

// The chips' firmware versions once their identities were read.
TEST_F(USB_VENDOR, CoprocessorVersionsOnceIdentified) {
  runFor(500);
  const uint32_t *erp = nullptr;
  const uint32_t *touchstrip = nullptr;
  const uint8_t *keybed = nullptr;
  ASSERT_EQ(ERP_Copro_Config_eGetPtrFwVersion(&erp), 0u);
  ASSERT_EQ(Touchstrip_Copro_Config_eGetPtrFwVersion(&touchstrip), 0u);
  ASSERT_EQ(Keybed_Copro_Config_eGetPtrFwVersion(&keybed), 0);
  Bytes version;
  ASSERT_EQ(in(0xB3, 29, 4, version), SIM_USB_ACK);
  EXPECT_EQ(version, u32le(*erp));
  ASSERT_EQ(in(0xB3, 30, 8, version), SIM_USB_ACK);
  EXPECT_EQ(version, u32le(*touchstrip));
  ASSERT_EQ(in(0xB3, 31, 4, version), SIM_USB_ACK);
  EXPECT_EQ(version, u32le(keybed[1]));
}

// Type 9 (key down) on key 30 with value 1000 plays the note of the key.
TEST_F(USB_VENDOR, ATestEventPlaysANote) {
  linuxOpen(kMidi);
  const uint8_t toLinux[ROUTING_CONTROL_GROUPS] = {ROUTING_DEST_MIDI_LINUX, 8, 8, 8, 8, 8, 8, 8};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(toLinux), 0);
  fromFirmware.clear();
  const uint8_t key = M4_KEYBED_FIRST_INDEX + 3;
  EXPECT_EQ(out(0xDE, 1000, static_cast<uint16_t>(key << 8 | KEYBED_EVENT_KEY_DOWN)), SIM_USB_ACK);
  runFor(2);
  const std::vector<uint32_t> words = wordsOf(streamFrom(kMidi));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0] & 0xFFFFFF00u, 0x24900000u | ((MIDI_ROOT_KEY_DEFAULT + 3) << 8));
}

#endif

}  // namespace
}  // namespace m4_test
