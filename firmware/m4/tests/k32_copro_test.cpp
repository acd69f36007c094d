// The K32's polling chips on the simulator: the BS83B16A capacitive keys at
// 0x50 (register 8 the key state), the MT6611 touch-strip slider at 0x16
// (register 5) and the pitch and modulation sliders at 0x15 (register 3),
// each on the coprocessors' polling machine.
#include <string>
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

extern "C" {
#include "buttons/buttons_report.h"
#include "k32/k32_capsense_copro.h"
#include "k32/k32_pitch_mod_copro.h"
#include "k32/k32_slider_bars.h"
#include "k32/k32_touchstrip_copro.h"
#include "leds/leds_frame_buffer.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_leds.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "port/port.h"
#include "routing/routing.h"
#include "sim/sim_buttons.h"
#include "sim/sim_copro.h"
#include "sim/sim_i2c.h"
}

#if defined(M4_MODEL_K32)

namespace m4_test {
namespace {

#define K32_COPRO M4_SUITE(K32Copro)
class K32_COPRO : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
    linuxOpen(kHid);
    linuxOpen(kMidi);
    fromFirmware.clear();
  }
  // Every group as reports to Linux.
  static void reportsToLinux() {
    const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10};
    ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
  }
  static std::vector<Bytes> reports() {
    std::vector<Bytes> found;
    for (const LinuxMessage &message : messagesFrom(kHid)) {
      found.push_back(message.bytes);
    }
    return found;
  }
  static void setBigEndian(uint8_t chip, uint8_t reg, size_t offset, uint16_t value) {
    SimCopro_puRegister(chip, reg)[offset] = static_cast<uint8_t>(value >> 8);
    SimCopro_puRegister(chip, reg)[offset + 1] = static_cast<uint8_t>(value);
  }
  static void strip(uint16_t reading) {
    setBigEndian(SIM_COPRO_MT6611_STRIP, 5, 0, reading);
    runFor(10);
  }
  static void pitchMod(uint16_t pitch, uint16_t modulation) {
    setBigEndian(SIM_COPRO_MT6611_PITCH_MOD, 3, 0, pitch);
    setBigEndian(SIM_COPRO_MT6611_PITCH_MOD, 3, 2, modulation);
    runFor(10);
  }
  static uint8_t led(uint32_t index) {
    const LedsFrameEntry *layer = nullptr;
    EXPECT_EQ(LEDs_FrameBuffer_eGetPtrFrame(MIDI_EMBEDDED_LED_LAYER, &layer), 0);
    return layer[index].uCode;
  }
  static std::vector<uint8_t> writes(uint8_t chip) {
    std::vector<uint8_t> registers(SIM_COPRO_LOG_MAX);
    registers.resize(SimCopro_uGetWrites(chip, registers.data(), SIM_COPRO_LOG_MAX));
    return registers;
  }
};

// The 16 sensitivities limited to 8-100, then their 8-bit sum.
TEST_F(K32_COPRO, CapacitiveKeySensitivitiesAreClampedWithTheirSum) {
  const uint8_t *block = SimCopro_puRegister(SIM_COPRO_BS83B16A, 216);
  EXPECT_EQ(writes(SIM_COPRO_BS83B16A), std::vector<uint8_t>{216});
  EXPECT_EQ(Bytes(block, block + 17),
            (Bytes{16, 16, 16, 16, 16, 16, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32, (8 * 16 + 8 * 32) & 0xFF}));
  ASSERT_EQ(K32_Capsense_Copro_Config_eSetItem(0, 3, 200), 0);
  ASSERT_EQ(K32_Capsense_Copro_Config_eSetItem(0, 4, 0), 0);
  EXPECT_EQ(K32_Capsense_Copro_Config_eSetItem(0, 16, 50), 2);  // no such key: refused
  EXPECT_EQ(K32_Capsense_Copro_Config_eSetItem(1, 0, 50), 2);
  runFor(20);
  EXPECT_EQ(writes(SIM_COPRO_BS83B16A).size(), 2u);
  EXPECT_EQ(block[3], 100);
  EXPECT_EQ(block[4], 8);
  uint8_t sum = 0;
  for (int i = 0; i < 16; ++i) {
    sum = static_cast<uint8_t>(sum + block[i]);
  }
  EXPECT_EQ(block[16], sum);
}

TEST_F(K32_COPRO, CapacitiveKeysReportTemplateButtonsAndEncoderTouch) {
  reportsToLinux();
  uint8_t *keys = SimCopro_puRegister(SIM_COPRO_BS83B16A, 8);
  keys[0] = 0x05;
  runFor(10);
  keys[1] = 0x80;  // encoder 8 touched
  runFor(10);
  const std::vector<Bytes> sent = reports();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Bytes{0x03, 0x05, 0x00}));
  EXPECT_EQ(sent[1], (Bytes{0x03, 0x05, 0x80}));
  EXPECT_EQ(Bytes(K32_Capsense_Copro_puGetReport(), K32_Capsense_Copro_puGetReport() + 3), sent[1]);
  EXPECT_TRUE(streamFrom(kMidi).empty());  // no MIDI bit
}

// The strip's reading counts from its other end; 0 and full scale are not
// touched.
TEST_F(K32_COPRO, TouchStripPositionIsInvertedAndDrivesTheBar) {
  reportsToLinux();
  const uint8_t tip = Touchstrip_uGetColourTip();
  strip(4096 - 1000);
  std::vector<Bytes> sent = reports();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 7u);
  EXPECT_EQ(sent[0][0], 0x04);
  EXPECT_EQ(sent[0][3] | sent[0][4] << 8, 1000);
  EXPECT_EQ(sent[0][5] | sent[0][6], 0);
  const uint16_t changed = static_cast<uint16_t>(sent[0][1] | sent[0][2] << 8);
  EXPECT_LE(static_cast<uint16_t>(Port_uGetTickMs() - changed), 10);  // the millisecond of the change
  runFor(30);             // unchanged: the time of the change stays
  EXPECT_EQ(K32_Touchstrip_Copro_puGetReport()[1] | K32_Touchstrip_Copro_puGetReport()[2] << 8, changed);
  const uint32_t active = 51 + ((13 * 1000 - 2080) >> 4) / 237;
  EXPECT_EQ(K32_Bar_uGetIndexLEDActive(K32_BAR_TOUCHSTRIP), active);
  EXPECT_EQ(led(active), tip);
  for (uint16_t untouched : {uint16_t{0}, uint16_t{4096}, uint16_t{5000}}) {
    strip(untouched);
    EXPECT_EQ(K32_Touchstrip_Copro_puGetReport()[3] | K32_Touchstrip_Copro_puGetReport()[4] << 8, 0) << untouched;
    EXPECT_EQ(K32_Bar_uGetIndexLEDActive(K32_BAR_TOUCHSTRIP), active) << untouched;
  }
  strip(4096 - 4000);
  EXPECT_EQ(K32_Bar_uGetIndexLEDActive(K32_BAR_TOUCHSTRIP), 63u);
}

TEST_F(K32_COPRO, WheelCalibrationStartsAtTheSlidersLowEnd) {
  uint8_t item[4] = {};
  ASSERT_EQ(MIDI_Embedded_iGetWheelMinDefault(item, sizeof item), 0);
  EXPECT_EQ(Bytes(item, item + 4), (Bytes{0x20, 0x01, 0x20, 0x01}));  // 288 for pitch and modulation
}

TEST_F(K32_COPRO, TouchStripScalesItsPositionForMidi) {
  EXPECT_EQ(Touchstrip_uScaleK32Position(160), 0u);
  EXPECT_EQ(Touchstrip_uScaleK32Position(161), ((1024u * 161 - 163840) >> 4) / 237);
  EXPECT_EQ(Touchstrip_uScaleK32Position(3951), 1023u);
  EXPECT_EQ(Touchstrip_uScaleK32Position(4095), 1023u);
}

TEST_F(K32_COPRO, PitchAndModulationBarsFollowTheirSliders) {
  reportsToLinux();
  struct Case {
    uint16_t position;
    uint32_t pitchLed;
  };
  for (const Case &c : {Case{160, 164}, Case{3193, 175}, Case{3469, 176}, Case{4095, 176}}) {
    pitchMod(c.position, 1000);
    EXPECT_EQ(K32_Bar_uGetIndexLEDActive(K32_BAR_PITCH), c.pitchLed) << c.position;
    EXPECT_EQ(led(c.pitchLed), Touchstrip_uGetColourTip()) << c.position;
    EXPECT_EQ(K32_Pitch_Mod_Copro_iGetCurrValue(0), c.position);
  }
  EXPECT_EQ(K32_Bar_uGetIndexLEDActive(K32_BAR_MODULATION), 177u + ((13u * 1000 - 2080) >> 9) / 7);
  EXPECT_EQ(K32_Pitch_Mod_Copro_iGetCurrValue(1), 1000);
  EXPECT_EQ(K32_Pitch_Mod_Copro_iGetCurrValue(2), 0);
  const std::vector<Bytes> sent = reports();
  ASSERT_EQ(sent.size(), 4u);
  ASSERT_EQ(sent[0].size(), 13u);
  EXPECT_EQ(sent[0][0], 0x05);
  EXPECT_EQ(sent[0][9] | sent[0][10] << 8, 1000);
  pitchMod(4095, 1000);  // unchanged: no report
  EXPECT_EQ(reports().size(), 4u);
}

// A slider chip that stops answering is reset on its own line and gets its
// sensitivity again.
TEST_F(K32_COPRO, ASilentSliderIsResetAndConfiguredAgain) {
  ASSERT_EQ(K32_Touchstrip_Copro_Config_eSetItem(0, 77), 0);
  runFor(20);
  EXPECT_EQ(SimCopro_puRegister(SIM_COPRO_MT6611_STRIP, 224)[0], 77);
  const size_t before = writes(SIM_COPRO_MT6611_STRIP).size();
  SimI2c_vInjectFault(SIM_COPRO_MT6611_STRIP, SIM_I2C_FAULT_DMA_NEVER_ENDS, 1);
  bool held = false;
  for (int i = 0; i < 30 && !held; ++i) {
    runFor(10);
    held = !Sim_bReadPin('D', 13);
  }
  EXPECT_TRUE(held);
  EXPECT_TRUE(Sim_bReadPin('D', 11));  // the other slider chip runs on
  runFor(300);
  EXPECT_TRUE(Sim_bReadPin('D', 13));
  EXPECT_EQ(writes(SIM_COPRO_MT6611_STRIP).size(), before + 1);
  EXPECT_NE(std::string(Sim_pcGetTrace()).find("K32_Touchstrip_Copro_FSM_vFinishReset: called."), std::string::npos);
}

// The K32's buttons task reads four shift-register bytes; the octave
// buttons are bits 3 (up) and 5 (down) of byte 4, the root key is byte 6.
TEST_F(K32_COPRO, OctaveUpMovesTheRootKeyIntoReportOne) {
  usbConfigure();
  const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {0x01, 8, 8, 8, 0x28, 8, 8, 0x00};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
  ASSERT_EQ(OctaveSection_iGetRootKey(), 53);
  SimButtons_vSetBit(3, 0x08, true);  // Octave Up
  runFor(10);
  EXPECT_EQ(OctaveSection_iGetRootKey(), 65);
  EXPECT_EQ(led(48), 0x46);  // the octave LEDs are redrawn
  const Bytes report = usbIn(0x82);
  ASSERT_EQ(report.size(), 7u);
  EXPECT_EQ(report[4], 0x08);
  EXPECT_EQ(report[6], 65);
  EXPECT_EQ(Buttons_puGetReport()[6], 65);
  SimButtons_vSetBit(0, 0x01, true);  // another button: group 7 has no HID bit
  runFor(10);
  EXPECT_EQ(usbIn(0x82), Bytes{});
  EXPECT_TRUE(streamFrom(kMidi).empty());  // no MIDI from the buttons
}

}  // namespace
}  // namespace m4_test

#endif
