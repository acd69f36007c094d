// The keybed firmware's own host build as the keybed controller: its UART
// words reach the coprocessor firmware through USART2 and its register file
// answers the coprocessor's I2C accesses at 0x32 (K49, K61, K88). The two
// firmwares share no symbols, so both run in this process.
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "config/m4_model.h"
#include "kb_sim.h"
#include "keybed/event_word.h"
#include "keybed/keybed_copro_config.h"
#include "keybed_main.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "routing/routing.h"
#include "sim/sim_i2c.h"
#include "sim/sim_keybed.h"
}

#if !defined(M4_MODEL_K32)

namespace m4_test {
namespace {

constexpr uint8_t kAddress = 0x32;

#define KEYBED_FIRMWARE_LINK M4_SUITE(KeybedFirmwareLink)
class KEYBED_FIRMWARE_LINK : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    KbSim_vReset();
    Main_vInit();
    ASSERT_FALSE(KbSim_bHalted());
    SimI2c_vAttach(kAddress, &controller);  // in place of the register model
    SimKeybed_vSetHeartbeats(false);        // only the keybed firmware's words
    bootToHandshake();
    linuxOpen(kMidi);
    const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {ROUTING_DEST_MIDI_LINUX, 8, 8, 8, 8, 8, 8, 8};
    ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
    fromFirmware.clear();
  }

  // The controller's loop cycles, its new words handed to the USART2 model.
  void runController(uint32_t cycles) {
    for (uint32_t i = 0; i < cycles; ++i) {
      KbSim_vBeginCycle();
      Main_vCycle();
      KbSim_vEndCycle();
    }
    const uint8_t *bytes = KbSim_puUartBytes();
    for (; forwarded + KEYBED_EVENT_WORD_BYTES <= KbSim_uUartByteCount(); forwarded += KEYBED_EVENT_WORD_BYTES) {
      SimKeybed_vSendWord(KeybedEvent_uFromBytes(bytes + forwarded));
    }
  }

  static bool write(void *, const uint8_t *bytes, uint32_t length) {
    return KbSim_iI2cWrite(kAddress, bytes, length) >= 0;
  }
  static bool read(void *, uint8_t *bytes, uint32_t length) { return KbSim_iI2cRead(kAddress, bytes, length) == 0; }

  static constexpr SimI2cChip controller{write, read, nullptr};
  size_t forwarded = 0;
};

TEST_F(KEYBED_FIRMWARE_LINK, AKeyTimelineOnTheControllerPlaysItsNote) {
  // The coprocessor reads the identity and writes registers 8-12 there.
  ASSERT_EQ(Keybed_Copro_Config_eSetItem(KEYBED_COPRO_ITEM_DEAD_TIME, 33), 0);
  runFor(100);
  uint8_t reg = 10;
  uint8_t value = 0;
  ASSERT_GE(KbSim_iI2cWrite(kAddress, &reg, 1), 0);
  ASSERT_EQ(KbSim_iI2cRead(kAddress, &value, 1), 0);
  EXPECT_EQ(value, 33);
  const uint8_t index = static_cast<uint8_t>(M4_KEYBED_FIRST_INDEX + 5);
  const uint32_t start = KbSim_uCycle();
  KbSim_vPlanKey(index, start + 10, start + 40, start + 400, start + 420);
  for (uint32_t step = 0; step < 50; ++step) {
    runController(10);
    runFor(1);
  }
  std::vector<uint32_t> notes;
  for (uint32_t word : wordsOf(streamFrom(kMidi))) {
    notes.push_back(word);
  }
  ASSERT_EQ(notes.size(), 2u) << Sim_pcGetTrace();
  const uint32_t note = MIDI_ROOT_KEY_DEFAULT + 5;
  EXPECT_EQ(notes[0] & 0xFFFFFF00u, 0x24900000u | (note << 8));
  EXPECT_GT(notes[0] & 0x7Fu, 0u);
  EXPECT_EQ(notes[1] & 0xFFFFFF00u, 0x24800000u | (note << 8));
  EXPECT_EQ(linesContaining("ERR"), 0u) << Sim_pcGetTrace();
}

}  // namespace
}  // namespace m4_test

#endif
