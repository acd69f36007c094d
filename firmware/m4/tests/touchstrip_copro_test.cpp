// The touch-strip coprocessor (CY8C4245AXI model at 0x22) on the shared
// polling machine: thresholds, octave section, bar LEDs and wheels (K49, K61,
// K88). Control block register 5 holds bytes 1-11 of report 0x03.
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "leds/leds_frame_buffer.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_leds.h"
#include "routing/routing.h"
#include "sim/sim_buttons.h"
#include "sim/sim_copro.h"
#include "touchstrip/touchstrip_copro_config.h"
#include "touchstrip/touchstrip_copro_report.h"
}

#if !defined(M4_MODEL_K32)

namespace m4_test {
namespace {

constexpr uint8_t kChip = SIM_COPRO_CY8C4245AXI;

#define TOUCHSTRIP_COPRO M4_SUITE(TouchstripCopro)
class TOUCHSTRIP_COPRO : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
    linuxOpen(kHid);
    linuxOpen(kMidi);
    fromFirmware.clear();
  }
  static uint8_t *controls() { return SimCopro_puRegister(kChip, 5); }
  static void destinations(uint8_t wheels, uint8_t touchstrip, uint8_t octave) {
    const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {0x01, wheels, 8, touchstrip, octave, 8, 8, 8};
    ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
  }
  static uint8_t led(uint32_t index) {
    const LedsFrameEntry *layer = nullptr;
    EXPECT_EQ(LEDs_FrameBuffer_eGetPtrFrame(MIDI_EMBEDDED_LED_LAYER, &layer), 0);
    return layer[index].uCode;
  }
  static void buttons(uint8_t bits) {
    controls()[0] = bits;
    runFor(10);
  }
  static void position(uint16_t value) {
    controls()[3] = static_cast<uint8_t>(value);
    controls()[4] = static_cast<uint8_t>(value >> 8);
    runFor(10);
  }
};

TEST_F(TOUCHSTRIP_COPRO, BothThresholdsAreWrittenAfterTheIdentity) {
  std::vector<uint8_t> registers(8);
  EXPECT_EQ(SimCopro_uGetWrites(kChip, registers.data(), 8), 2u);
  EXPECT_EQ(registers[0], 112);
  EXPECT_EQ(SimCopro_puRegister(kChip, 112)[0], 1);  // wheel 1 last
  EXPECT_EQ(SimCopro_puRegister(kChip, 112)[1], 5);
  EXPECT_EQ(Touchstrip_Copro_Config_eSetItem(2, 9), 2);
  ASSERT_EQ(Touchstrip_Copro_Config_eSetItem(0, 9), 0);
  runFor(10);
  EXPECT_EQ(SimCopro_uGetWrites(kChip, registers.data(), 8), 3u);
  EXPECT_EQ(SimCopro_puRegister(kChip, 112)[0], 0);
  EXPECT_EQ(SimCopro_puRegister(kChip, 112)[1], 9);
}

TEST_F(TOUCHSTRIP_COPRO, OctaveButtonsMoveTheRootKeyWithinTheModelsLimit) {
  destinations(8, 8, 0x30);  // octave inside the firmware and to Linux
  const int32_t root = OctaveSection_iGetRootKey();
  buttons(0x04);  // Octave Up
  EXPECT_EQ(OctaveSection_iGetRootKey(), root + 12);
  EXPECT_EQ(led(48), 0x46);
  EXPECT_EQ(led(47), 0x44);
  ASSERT_EQ(messagesFrom(kHid).size(), 1u);
  EXPECT_EQ(messagesFrom(kHid)[0].bytes[12], root + 12);  // the root key in byte 12
  buttons(0x00);  // a release does nothing
  EXPECT_EQ(OctaveSection_iGetRootKey(), root + 12);
  buttons(0x06);  // Octave Down joins: back to the default
  EXPECT_EQ(OctaveSection_iGetRootKey(), root);
  EXPECT_EQ(led(48), 0x44);
  buttons(0x00);
  SimButtons_vSetBit(1, 0x10, true);  // Shift: a semitone
  runFor(4);
  buttons(0x04);
  EXPECT_EQ(OctaveSection_iGetRootKey(), root + 1);
  SimButtons_vSetBit(1, 0x10, false);
  runFor(4);
  for (int i = 0; i < 10; ++i) {  // down to the lowest key the model allows
    buttons(0x00);
    buttons(0x02);
  }
  EXPECT_EQ(OctaveSection_iGetRootKey(), (root + 1) % 12);
  EXPECT_EQ(led(47), 0x46);
}

TEST_F(TOUCHSTRIP_COPRO, TheBarFollowsTheFingerAndKeepsItsLastPosition) {
  destinations(8, 8, 8);
  const uint8_t tip = Touchstrip_uGetColourTip();
  const uint8_t tail = Touchstrip_uGetColourTail();
  position(1015);
  EXPECT_EQ(led(75), tip);
  EXPECT_EQ(led(51), tail);
  EXPECT_EQ(led(74), tail);
  position(0);  // lifted
  EXPECT_EQ(led(75), tip);
  position(9);
  EXPECT_EQ(led(51), tip);
  EXPECT_EQ(led(52), 0);
}

TEST_F(TOUCHSTRIP_COPRO, WheelsGoByTheirGroupsBits) {
  destinations(0x10, 8, 8);  // wheels as reports to Linux only
  controls()[7] = 0x20;  // wheel 0
  runFor(10);
  EXPECT_TRUE(streamFrom(kMidi).empty());
  ASSERT_EQ(messagesFrom(kHid).size(), 1u);
  EXPECT_EQ(messagesFrom(kHid)[0].bytes.size(), TOUCHSTRIP_COPRO_REPORT_LENGTH);
  EXPECT_EQ(Touchstrip_Copro_iGetCurrValueWheel(0), 0x20);
  controls()[1] = 0x55;  // bytes 2-3 only: nothing
  runFor(10);
  EXPECT_EQ(messagesFrom(kHid).size(), 1u);
}

}  // namespace
}  // namespace m4_test

#endif
