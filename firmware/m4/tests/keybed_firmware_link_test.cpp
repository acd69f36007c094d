// The keybed firmware's own host build as the keybed controller: its UART
// words reach the coprocessor firmware through USART2 and its register file
// answers the coprocessor's I2C accesses at 0x32 (K49, K61, K88); the notes
// leave for Linux and on the USB MIDI function to the simulator's host. The
// two firmwares share no symbols, so both run in this process.
#include <cstring>
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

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
#include "usb/usbd_midi.h"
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

  // Plays each key's timeline on the controller, step by step with the
  // coprocessor's milliseconds.
  void play(uint32_t steps) {
    for (uint32_t step = 0; step < steps; ++step) {
      runController(10);
      runFor(1);
    }
  }

  // The event packets the host reads from 0x81 until the device has nothing.
  static std::vector<uint32_t> usbMidiPackets() {
    std::vector<uint32_t> packets;
    for (std::vector<uint8_t> chunk = usbIn(0x81); !chunk.empty(); chunk = usbIn(0x81)) {
      for (size_t i = 0; i + 4 <= chunk.size(); i += 4) {
        packets.push_back(uint32_t{chunk[i]} << 24 | uint32_t{chunk[i + 1]} << 16 | uint32_t{chunk[i + 2]} << 8 |
                          chunk[i + 3]);
      }
    }
    return packets;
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

TEST_F(KEYBED_FIRMWARE_LINK, KeysPressedOnTheControllerLeaveOnUsbMidiWithTheVelocityOfTheirSpeed) {
  const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_LINUX, 8, 8, 8, 8, 8, 8, 8};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
  usbConfigure();
  // Key 2 fast (its contacts 5 cycles apart), key 7 slowly (60 apart).
  const uint32_t start = KbSim_uCycle();
  KbSim_vPlanKey(static_cast<uint8_t>(M4_KEYBED_FIRST_INDEX + 2), start + 10, start + 15, start + 300, start + 310);
  KbSim_vPlanKey(static_cast<uint8_t>(M4_KEYBED_FIRST_INDEX + 7), start + 10, start + 70, start + 350, start + 360);
  play(50);

  const std::vector<uint32_t> usb = usbMidiPackets();
  ASSERT_EQ(usb.size(), 4u) << Sim_pcGetTrace();
  const uint32_t fast = MIDI_ROOT_KEY_DEFAULT + 2;
  const uint32_t slow = MIDI_ROOT_KEY_DEFAULT + 7;
  // Cable 0, code index 9 (note on) then 8 (note off), channel 1.
  EXPECT_EQ(usb[0] & 0xFFFFFF00u, 0x09900000u | (fast << 8));
  EXPECT_EQ(usb[1] & 0xFFFFFF00u, 0x09900000u | (slow << 8));
  EXPECT_EQ(usb[2] & 0xFFFFFF00u, 0x08800000u | (fast << 8));
  EXPECT_EQ(usb[3] & 0xFFFFFF00u, 0x08800000u | (slow << 8));
  const uint32_t fastVelocity = usb[0] & 0x7Fu;
  const uint32_t slowVelocity = usb[1] & 0x7Fu;
  EXPECT_GT(fastVelocity, slowVelocity);
  EXPECT_GT(slowVelocity, 0u);
  // Linux's copy carries the same notes and velocities as MIDI 1.0 UMPs.
  std::vector<uint32_t> linux;
  for (uint32_t word : wordsOf(streamFrom(kMidi))) {
    linux.push_back(word);
  }
  ASSERT_EQ(linux.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(linux[i] & 0x00FFFFFFu, usb[i] & 0x00FFFFFFu) << i;
  }
  EXPECT_EQ(linesContaining("ERR"), 0u) << Sim_pcGetTrace();
}

TEST_F(KEYBED_FIRMWARE_LINK, InTheMidi2ModeAKeyLeavesOnUsbAsMidi1ChannelVoiceUmpsOfGroupZero) {
  const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {ROUTING_DEST_MIDI_USB, 8, 8, 8, 8, 8, 8, 8};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
  USBD_MIDI_vSetOpMode(USBD_MIDI_OP_MODE_MIDI2);
  usbConfigure();
  ASSERT_EQ(usbRequest(0x01, 11, 1, 1), SIM_USB_ACK);  // alternate setting 1
  const uint32_t start = KbSim_uCycle();
  KbSim_vPlanKey(static_cast<uint8_t>(M4_KEYBED_FIRST_INDEX + 4), start + 10, start + 20, start + 300, start + 310);
  play(50);

  std::vector<uint32_t> words;
  for (std::vector<uint8_t> chunk = usbIn(0x81); !chunk.empty(); chunk = usbIn(0x81)) {
    for (size_t i = 0; i + 4 <= chunk.size(); i += 4) {
      uint32_t word = 0;
      std::memcpy(&word, chunk.data() + i, 4);  // UMP words, little-endian on the bus
      words.push_back(word);
    }
  }
  ASSERT_EQ(words.size(), 2u) << Sim_pcGetTrace();
  const uint32_t note = MIDI_ROOT_KEY_DEFAULT + 4;
  EXPECT_EQ(words[0] & 0xFFFFFF00u, 0x20900000u | (note << 8));  // note on, group 0, channel 1
  EXPECT_GT(words[0] & 0x7Fu, 0u);
  EXPECT_EQ(words[1] & 0xFFFFFF00u, 0x20800000u | (note << 8));
  EXPECT_EQ(linesContaining("ERR"), 0u) << Sim_pcGetTrace();
}

}  // namespace
}  // namespace m4_test

#endif
