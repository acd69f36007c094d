// The keybed link: the keybed controller model (register file at 0x32,
// event words and heartbeats on USART2, reset line PI6) played through the
// keybed task (K49, K61, K88).
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "config/m4_model.h"
#include "keybed/event_word.h"
#include "keybed/keybed.h"
#include "keybed/keybed_copro_config.h"
#include "keybed/keybed_copro_fsm.h"
#include "leds/leds_frame_buffer.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "routing/routing.h"
#include "sim/sim_copro.h"
#include "sim/sim_i2c.h"
#include "sim/sim_keybed.h"
}

#if !defined(M4_MODEL_K32)

namespace m4_test {
namespace {

constexpr uint8_t kChip = SIM_COPRO_STM32G0;
constexpr uint32_t kFirst = M4_KEYBED_FIRST_INDEX;
constexpr uint32_t kRoot = MIDI_ROOT_KEY_DEFAULT;
constexpr uint32_t kNoteOn = 0x24900000u;  // group 4 (Linux), channel 1
constexpr uint32_t kNoteOff = 0x24800000u;

#define KEYBED_LINK M4_SUITE(KeybedLink)
class KEYBED_LINK : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
    linuxOpen(kMidi);
    const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {ROUTING_DEST_MIDI_LINUX, 8, 8, 8, 8, 8, 8, 8};
    ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
    fromFirmware.clear();
  }
  static void key(uint8_t type, uint32_t index, uint16_t value = 1000) {
    SimKeybed_vSendWord(KeybedEvent_uMake(type, static_cast<uint8_t>(index), value));
    runFor(1);
  }
  // The notes (status and note) that reached Linux.
  static std::vector<uint32_t> notes() {
    std::vector<uint32_t> found;
    for (uint32_t word : wordsOf(streamFrom(kMidi))) {
      found.push_back(word & 0xFFFFFF00u);
    }
    return found;
  }
  static std::vector<uint8_t> writes() {
    std::vector<uint8_t> registers(SIM_COPRO_LOG_MAX);
    registers.resize(SimCopro_uGetWrites(kChip, registers.data(), SIM_COPRO_LOG_MAX));
    return registers;
  }
  static uint8_t led(uint32_t key) {
    const LedsFrameEntry *layer = nullptr;
    EXPECT_EQ(LEDs_FrameBuffer_eGetPtrFrame(2, &layer), 0);
    return layer[76 + key].uCode;
  }
  static uint8_t expectedLed(uint8_t type, uint32_t key) {
    uint8_t colour = 0xFF;
    EXPECT_EQ(Keybed_iUpdateLED(KeybedEvent_uMake(type, static_cast<uint8_t>(key), 0), &colour), 0);
    return colour;
  }
};

TEST_F(KEYBED_LINK, EachModelPlaysItsKeyWindow) {
  const uint32_t last = kFirst + M4_KEY_COUNT - 1;
  key(KEYBED_EVENT_KEY_DOWN, last + 1);  // outside the window
  if (kFirst > 0) {
    key(KEYBED_EVENT_KEY_DOWN, kFirst - 1);
  }
  EXPECT_TRUE(notes().empty());
  key(KEYBED_EVENT_KEY_DOWN, kFirst);
  EXPECT_EQ(led(0), expectedLed(KEYBED_EVENT_KEY_DOWN, 0));
  key(KEYBED_EVENT_KEY_DOWN, last);
  key(KEYBED_EVENT_KEY_UP, kFirst);
  EXPECT_EQ(led(0), expectedLed(KEYBED_EVENT_KEY_UP, 0));
  EXPECT_EQ(notes(), (std::vector<uint32_t>{kNoteOn | (kRoot << 8), kNoteOn | ((kRoot + M4_KEY_COUNT - 1) << 8),
                                             kNoteOff | (kRoot << 8)}));
  EXPECT_EQ(SimKeybed_uGetWordsLost(), 0u);
}

TEST_F(KEYBED_LINK, ResultCodesOfTheEventWords) {
  EXPECT_EQ(Keybed_eProcessEvent(KeybedEvent_uMake(KEYBED_EVENT_HEARTBEAT, 0, 7)), KEYBED_HEARTBEAT);
  EXPECT_EQ(Keybed_eProcessEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, 88, 1000)), KEYBED_PROCESSED);
  EXPECT_EQ(Keybed_eProcessEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, kFirst, 1000)), KEYBED_NO_MESSAGE);
  EXPECT_EQ(Keybed_eProcessEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, kFirst, 1000)), KEYBED_PROCESSED);
  // No USB host has configured the device: the send fails, the note is off.
  const uint8_t usb[ROUTING_CONTROL_GROUPS] = {ROUTING_DEST_MIDI_USB, 8, 8, 8, 8, 8, 8, 8};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(usb), 0);
  EXPECT_EQ(Keybed_eProcessEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, kFirst, 1000)), KEYBED_SEND_FAILED);
  EXPECT_EQ(Keybed_eProcessEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, kFirst, 1000)), KEYBED_NO_MESSAGE);
}

TEST_F(KEYBED_LINK, AVendorTestEventPlaysAsIfReceived) {
  Keybed_vCreateTestEvent(KEYBED_EVENT_KEY_DOWN, static_cast<uint8_t>(kFirst + 3), 1000);
  runFor(1);
  Ump ump{};
  ASSERT_EQ(Keybed_iCreateMIDIMessage(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, 3, 1000), &ump), 0);  // it sounds
  EXPECT_EQ(notes(), (std::vector<uint32_t>{kNoteOn | ((kRoot + 3) << 8)}));
}

// The registers are written after the identity at every start; a keybed test
// writes mode 3 and reads registers 5-7 every tick until register 5 reads 2,
// the heartbeat not watched meanwhile.
TEST_F(KEYBED_LINK, RegistersAtStartAndTheKeybedTest) {
  EXPECT_EQ(writes(), (std::vector<uint8_t>{8, 9, 10, 11, 12}));
  const uint8_t expected[] = {1, 1, 20, 20, 50};
  for (uint8_t r = 0; r < 5; r++) {
    EXPECT_EQ(SimCopro_puRegister(kChip, 8 + r)[0], expected[r]) << int{r};
  }
  EXPECT_EQ(Keybed_Copro_Config_eSetItem(5, 1), 2);
  SimCopro_puRegister(kChip, 5)[0] = 1;  // running
  SimKeybed_vSetHeartbeats(false);
  const uint32_t readsBefore = SimCopro_uGetControlReads(kChip);
  Keybed_Copro_Config_vRequestTestKeybed(true);
  runFor(3000);
  EXPECT_EQ(SimCopro_puRegister(kChip, 8)[0], KEYBED_COPRO_MODE_TEST);
  EXPECT_GE(SimCopro_uGetControlReads(kChip) - readsBefore, 250u);
  EXPECT_TRUE(Sim_bReadPin('I', 6));  // no reset while the test runs
  EXPECT_EQ(linesContaining("Heartbeat timeout"), 0u);
  SimCopro_puRegister(kChip, 5)[0] = KEYBED_TEST_FINISHED;
  SimCopro_puRegister(kChip, 6)[0] = 0x5A;
  runFor(20);
  EXPECT_EQ(Keybed_Copro_Config_uGetStateTestKeybed(), KEYBED_TEST_NONE);
  const uint8_t *test = nullptr;
  ASSERT_EQ(Keybed_Copro_Config_eGetPtrTestKeybed(&test), 0);
  EXPECT_EQ(test[0], KEYBED_TEST_FINISHED);
  EXPECT_EQ(test[1], 0x5A);
  const uint32_t readsAfter = SimCopro_uGetControlReads(kChip);
  runFor(100);
  EXPECT_EQ(SimCopro_uGetControlReads(kChip), readsAfter);
  Keybed_Copro_Config_vRequestTestKeybed(false);
  runFor(20);
  EXPECT_EQ(SimCopro_puRegister(kChip, 8)[0], KEYBED_COPRO_MODE_NORMAL);
}

// Without heartbeats the 252nd tick starts the reset: every sounding key gets
// its note off, the line is held low for 7 ticks, words meanwhile are
// dropped, and 12 ticks after the release the registers are written again.
TEST_F(KEYBED_LINK, ALostHeartbeatResetsTheControllerAndReleasesTheKeys) {
  key(KEYBED_EVENT_KEY_DOWN, kFirst + 1);
  SimKeybed_vSetHeartbeats(false);
  uint32_t msLow = 0;
  for (uint32_t ms = 0; ms < 3000 && Sim_bReadPin('I', 6); ms++) {
    runFor(1);
    msLow = ms;
  }
  ASSERT_FALSE(Sim_bReadPin('I', 6));
  EXPECT_GE(msLow, 2400u);
  EXPECT_LE(msLow, 2650u);
  EXPECT_EQ(linesContaining("Heartbeat timeout"), 1u);
  EXPECT_EQ(notes(), (std::vector<uint32_t>{kNoteOn | ((kRoot + 1) << 8), kNoteOff | ((kRoot + 1) << 8)}));
  SimKeybed_vSetHeartbeats(true);
  runFor(50);
  EXPECT_FALSE(Sim_bReadPin('I', 6));
  runFor(30);
  EXPECT_TRUE(Sim_bReadPin('I', 6));  // about 70 ms low
  key(KEYBED_EVENT_KEY_DOWN, kFirst + 2);  // while the controller recovers: dropped
  EXPECT_EQ(eStateKeybedCoproFSM, static_cast<uint32_t>(KEYBED_STATE_RESET_RECOVER));
  EXPECT_EQ(writes().size(), 5u);
  runFor(200);
  EXPECT_EQ(eStateKeybedCoproFSM, static_cast<uint32_t>(KEYBED_STATE_LISTEN));
  EXPECT_EQ(writes(), (std::vector<uint8_t>{8, 9, 10, 11, 12, 8, 9, 10, 11, 12}));
  EXPECT_EQ(SimKeybed_uGetUartInits(), 2u);
  key(KEYBED_EVENT_KEY_DOWN, kFirst + 4);
  EXPECT_EQ(notes().size(), 3u);
  EXPECT_EQ(notes().back(), kNoteOn | ((kRoot + 4) << 8));
}

// A failed register write is logged and tried again at the next tick; a
// controller that stops answering a read is reset with the bus held.
TEST_F(KEYBED_LINK, FailedWritesAreRetriedAndAReadTimeoutResetsTheController) {
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_NACK, 1);
  ASSERT_EQ(Keybed_Copro_Config_eSetItem(KEYBED_COPRO_ITEM_DEAD_TIME, 33), 0);
  runFor(30);
  EXPECT_EQ(linesContaining("STM32G0_SetAftertouchDeadTime returned 1."), 1u);
  EXPECT_EQ(SimCopro_puRegister(kChip, 10)[0], 33);
  SimCopro_puRegister(kChip, 5)[0] = 1;
  Keybed_Copro_Config_vRequestTestKeybed(true);
  runFor(15);  // mode 3 written
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_TIMEOUT, 1);
  runFor(30);
  EXPECT_EQ(linesContaining("vCheckErrorI2C: Coprocessor timeout."), 1u);
  EXPECT_FALSE(Sim_bReadPin('I', 6));
  runFor(250);
  EXPECT_TRUE(Sim_bReadPin('I', 6));
  EXPECT_EQ(Keybed_Copro_Config_uGetStateTestKeybed(), KEYBED_TEST_FAILED);
  EXPECT_EQ(SimCopro_puRegister(kChip, 8)[0], KEYBED_COPRO_MODE_TEST);  // the mode stays as requested
}

// An error ends the reception; it starts again at once, so the next words
// (a key's release) still arrive.
TEST_F(KEYBED_LINK, AUartErrorRestartsTheReception) {
  key(KEYBED_EVENT_KEY_DOWN, kFirst);
  SimKeybed_vInjectUartError(0x8);
  key(KEYBED_EVENT_KEY_UP, kFirst);
  EXPECT_EQ(linesContaining("UART error code 0x00000008."), 1u);
  EXPECT_EQ(notes(), (std::vector<uint32_t>{kNoteOn | (kRoot << 8), kNoteOff | (kRoot << 8)}));
  EXPECT_EQ(SimKeybed_uGetWordsLost(), 0u);
}

}  // namespace
}  // namespace m4_test

#endif
