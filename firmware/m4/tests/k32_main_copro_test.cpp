// The K32's main coprocessor (GD32 model at 0x19, its UART side on USART2):
// the machine's transitions, identity and supply reads, settings written in
// order, the control block, key events and the heartbeat reset.
#include <string>
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

extern "C" {
#include "k32/k32_copro_reports.h"
#include "k32/k32_main_copro.h"
#include "k32/k32_main_copro_config.h"
#include "keybed/event_word.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "routing/routing.h"
#include "sim/sim_copro.h"
#include "sim/sim_i2c.h"
#include "sim/sim_keybed.h"
}

#if defined(M4_MODEL_K32)

namespace m4_test {
namespace {

// One test checks the state machine's transition table on its own. The others boot the firmware
// against the simulated chip, plant register values, settings or event words, let simulated time
// run and then compare registers, the write log, the trace and what reached Linux. Order matters:
// values read at identification are planted before start(), routing is set before the stimulus,
// and runFor() has to pass before a result is checked.
constexpr uint8_t kChip = SIM_COPRO_GD32;

#define K32_MAIN M4_SUITE(K32MainCopro)

TEST(K32_MAIN, TransitionTable) {
  struct Row {
    uint32_t state, signal, next;
  };
  // The legal transitions only; a pair left out is expected to lead to the error state. CREATED,
  // for example, accepts nothing but INIT, and a bus error is legal in TRANSFER but not in
  // RECEIVE. A late TRANSFER_DONE during either reset state must leave the reset running.
  const std::vector<Row> valid = {
      {K32_MAIN_STATE_CREATED, K32_MAIN_SIGNAL_INIT, K32_MAIN_STATE_LISTEN},
      {K32_MAIN_STATE_LISTEN, K32_MAIN_SIGNAL_TICK, K32_MAIN_STATE_AWAIT_BUS},
      {K32_MAIN_STATE_LISTEN, K32_MAIN_SIGNAL_EVENT_WORD, K32_MAIN_STATE_LISTEN},
      {K32_MAIN_STATE_AWAIT_BUS, K32_MAIN_SIGNAL_TICK, K32_MAIN_STATE_AWAIT_BUS},
      {K32_MAIN_STATE_AWAIT_BUS, K32_MAIN_SIGNAL_EVENT_WORD, K32_MAIN_STATE_AWAIT_BUS},
      {K32_MAIN_STATE_AWAIT_BUS, K32_MAIN_SIGNAL_BUS_GRANTED, K32_MAIN_STATE_TRANSFER},
      {K32_MAIN_STATE_TRANSFER, K32_MAIN_SIGNAL_TICK, K32_MAIN_STATE_TRANSFER},
      {K32_MAIN_STATE_TRANSFER, K32_MAIN_SIGNAL_EVENT_WORD, K32_MAIN_STATE_TRANSFER},
      {K32_MAIN_STATE_TRANSFER, K32_MAIN_SIGNAL_TRANSFER_DONE, K32_MAIN_STATE_LISTEN},
      {K32_MAIN_STATE_TRANSFER, K32_MAIN_SIGNAL_RECEIVE_STARTED, K32_MAIN_STATE_RECEIVE},
      {K32_MAIN_STATE_TRANSFER, K32_MAIN_SIGNAL_BUS_ERROR, K32_MAIN_STATE_LISTEN},
      {K32_MAIN_STATE_TRANSFER, K32_MAIN_SIGNAL_TIMEOUT, K32_MAIN_STATE_RESET_HOLD},
      {K32_MAIN_STATE_RECEIVE, K32_MAIN_SIGNAL_TICK, K32_MAIN_STATE_RECEIVE},
      {K32_MAIN_STATE_RECEIVE, K32_MAIN_SIGNAL_EVENT_WORD, K32_MAIN_STATE_RECEIVE},
      {K32_MAIN_STATE_RECEIVE, K32_MAIN_SIGNAL_TRANSFER_DONE, K32_MAIN_STATE_LISTEN},
      {K32_MAIN_STATE_RECEIVE, K32_MAIN_SIGNAL_TIMEOUT, K32_MAIN_STATE_RESET_HOLD},
      {K32_MAIN_STATE_RESET_HOLD, K32_MAIN_SIGNAL_TICK, K32_MAIN_STATE_RESET_HOLD},
      {K32_MAIN_STATE_RESET_HOLD, K32_MAIN_SIGNAL_EVENT_WORD, K32_MAIN_STATE_RESET_HOLD},
      {K32_MAIN_STATE_RESET_HOLD, K32_MAIN_SIGNAL_TRANSFER_DONE, K32_MAIN_STATE_RESET_HOLD},
      {K32_MAIN_STATE_RESET_HOLD, K32_MAIN_SIGNAL_TIMEOUT, K32_MAIN_STATE_RESET_RECOVER},
      {K32_MAIN_STATE_RESET_RECOVER, K32_MAIN_SIGNAL_TICK, K32_MAIN_STATE_RESET_RECOVER},
      {K32_MAIN_STATE_RESET_RECOVER, K32_MAIN_SIGNAL_EVENT_WORD, K32_MAIN_STATE_RESET_RECOVER},
      {K32_MAIN_STATE_RESET_RECOVER, K32_MAIN_SIGNAL_TRANSFER_DONE, K32_MAIN_STATE_RESET_RECOVER},
      {K32_MAIN_STATE_RESET_RECOVER, K32_MAIN_SIGNAL_TIMEOUT, K32_MAIN_STATE_LISTEN},
  };
  // Walks the whole table, so a new state or signal is checked as an error until its row is added
  // above.
  for (uint32_t state = 0; state < K32_MAIN_STATE_COUNT; ++state) {
    for (uint32_t signal = 0; signal < K32_MAIN_SIGNAL_COUNT; ++signal) {
      uint32_t expected = K32_MAIN_STATE_ERROR;
      for (const Row &row : valid) {
        if (row.state == state && row.signal == signal) {
          expected = row.next;
        }
      }
      EXPECT_EQ(caaK32MainCoproTransitions[state][signal], expected) << state << "/" << signal;
    }
  }
}

// start() is not called from SetUp, so that a test can first plant the registers that are read
// during the boot.
class K32_MAIN_LINK : public LinkTest {
 protected:
  static void start() {
    bootToHandshake();
    linuxOpen(kHid);
    linuxOpen(kMidi);
    // Drops the boot's messages, so later counts cover only what the test causes. The chip's write
    // log is not cleared here and still shows the writes made at start.
    fromFirmware.clear();
  }
  static std::vector<uint8_t> writes() {
    std::vector<uint8_t> registers(SIM_COPRO_LOG_MAX);
    // The buffer has the log's full size for the call to fill, then shrinks to the returned count,
    // which keeps the filled front part.
    registers.resize(SimCopro_uGetWrites(kChip, registers.data(), SIM_COPRO_LOG_MAX));
    return registers;
  }
  static std::string trace() { return Sim_pcGetTrace(); }
};
// TEST_F takes its first argument as suite name and as fixture class, so the name made by M4_SUITE
// must also be a type; the alias supplies it.
#define K32_MAIN_LINK_SUITE M4_SUITE(K32MainCoproLink)
using K32_MAIN_LINK_SUITE = K32_MAIN_LINK;

TEST_F(K32_MAIN_LINK_SUITE, IdentityOnceThenSettingsInOrderThenTheControlBlock) {
  SimCopro_puRegister(kChip, 2)[0] = 0x21;
  SimCopro_puRegister(kChip, 3)[0] = 0;  // primary supply not good
  start();
  const uint32_t *version = nullptr;
  ASSERT_EQ(K32_Main_Copro_Config_eGetPtrFwVersion(&version), 0);
  EXPECT_EQ(*version, 0x21u);
  // The comparison covers order and repeats: registers 12, 10 and 11 come first, then 5 to 9, each
  // written once.
  EXPECT_EQ(writes(), (std::vector<uint8_t>{12, 10, 11, 5, 6, 7, 8, 9}));
  EXPECT_EQ(SimCopro_puRegister(kChip, 8)[0], 20);  // scan period
  EXPECT_EQ(SimCopro_puRegister(kChip, 9)[0], 50);  // hysteresis
  const std::string log = trace();
  const size_t warning = log.find("[WARN ]Primary supply: NOK\n");
  EXPECT_NE(warning, std::string::npos);
  // The tag is 7 characters long, so starting at 8 skips the P of the first match and finds only a
  // second warning.
  EXPECT_EQ(log.find("Primary supply: NOK", warning + 8), std::string::npos);  // once
  EXPECT_EQ(log.find("Aux supply: NOK"), std::string::npos);
  // Returns 2, not the 0 of an accepted setting.
  EXPECT_EQ(K32_Main_Copro_Config_eSetItem(2, 1), 2);

  // The control block: encoder 2 turns, the report goes out by group 5.
  const uint8_t toLinux[ROUTING_CONTROL_GROUPS] = {0x01, 8, 0x10, 8, 8, 0x10, 8, 8};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(toLinux), 0);
  // Report byte 0 holds the report number 0x02, so offset n of the block becomes report byte n +
  // 1: offset 4 arrives as byte 5.
  SimCopro_puRegister(kChip, 16)[4] = 100;  // report bytes 5-6: encoder 2
  runFor(20);
  ASSERT_EQ(messagesFrom(kHid).size(), 1u);
  const Bytes report = messagesFrom(kHid)[0].bytes;
  ASSERT_EQ(report.size(), K32_REPORT_MAIN_LENGTH);
  EXPECT_EQ(report[0], 0x02);
  EXPECT_EQ(report[5], 100);
  EXPECT_EQ(K32_Main_Copro_puGetReport()[5], 100);
}

// Pedal inputs 0-1 at bytes 17-20 of the control block, status byte 21,
// footswitch bits in byte 22.
TEST_F(K32_MAIN_LINK_SUITE, PedalsSendAnalogBeforeFootswitches) {
  start();
  const uint8_t pedals[ROUTING_CONTROL_GROUPS] = {0x01, 8, 0x14, 8, 8, 0, 8, 8};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(pedals), 0);
  // The maximum of 4000 lies below the full-scale reading of 4095 planted next.
  ASSERT_EQ(MIDI_Embedded_iSetControlCalibration(MIDI_EMBEDDED_CALIBRATE_MAXIMUM, 3, 1, 4000), 0);
  uint8_t *controls = SimCopro_puRegister(kChip, 16);  // report bytes 1-22
  // Input 1 is report bytes 19-20, thus offsets 18-19, low byte first: 0xFF + (0x0F << 8) = 4095.
  controls[16 + 2] = 0xFF;  // input 1 at 4095
  controls[16 + 3] = 0x0F;
  controls[21] = 0x09;  // footswitches 0 and 3 close
  runFor(20);
  const std::vector<uint32_t> words = wordsOf(streamFrom(kMidi));
  ASSERT_EQ(words.size(), 3u);
  // The mask leaves out the controller's value and compares only group, status and controller
  // number.
  EXPECT_EQ(words[0] & 0xFFFFFF00u, 0x24B00B00u);  // pedal input 1: control change 11
  // A footswitch's controller is 0x40 plus its bit number, so bits 0 and 3 give 0x40 and 0x43,
  // with 0x7F for closed.
  EXPECT_EQ(words[1], 0x24B0407Fu);
  EXPECT_EQ(words[2], 0x24B0437Fu);
  ASSERT_EQ(messagesFrom(kHid).size(), 1u);
  EXPECT_EQ(messagesFrom(kHid)[0].bytes[22], 0x09);
  EXPECT_EQ(K32_Main_Copro_iGetCurrValuePedal(1), 4095);
  EXPECT_EQ(K32_Main_Copro_iGetCurrValuePedal(2), 0);
}

// The last five settings' failures are logged and retried; the first three's
// are the access's bus error.
TEST_F(K32_MAIN_LINK_SUITE, SettingFailuresFollowTheirTwoRules) {
  start();
  ASSERT_EQ(K32_Main_Copro_Config_eSetItem(3, 2), 0);  // operating mode
  // The setting is still waiting for its write here, so the single fault hits that write and the
  // retry succeeds.
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_NACK, 1);
  runFor(10);
  EXPECT_NE(trace().find("[ERR  ]GD32_SetOperatingMode returned 1.\n"), std::string::npos);
  // A failed write keeps its pending mark, which is what brings about the retry; the mark clears
  // once register 5 is written.
  EXPECT_NE(K32_Main_Copro_Config_uGetPending(), 0u);
  runFor(20);
  EXPECT_EQ(K32_Main_Copro_Config_uGetPending(), 0u);
  EXPECT_EQ(SimCopro_puRegister(kChip, 5)[0], 2);

  // Register 10 belongs to the first three writes, so the same fault gives the general bus error
  // message instead of one naming the setting.
  ASSERT_EQ(K32_Main_Copro_Config_eSetItem(0, 9), 0);  // encoder threshold
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_NACK, 1);
  runFor(10);
  EXPECT_NE(trace().find("[ERR  ]vCheckErrorI2C: I2c bus Error.\n"), std::string::npos);
  runFor(20);
  EXPECT_EQ(SimCopro_puRegister(kChip, 10)[0], 9);
}

// Key indices 0-31 from the default root key 53; the pressure's bits 5-11.
TEST_F(K32_MAIN_LINK_SUITE, KeyEventsPlayNotesAndIndicesFrom32AreIgnored) {
  start();
  const uint8_t toLinux[ROUTING_CONTROL_GROUPS] = {ROUTING_DEST_MIDI_LINUX, 8, 8, 8, 8, 8, 8, 8};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(toLinux), 0);
  // 32 is the first index outside the range, and 31 below is the last one inside: 53 + 31 = note
  // 84.
  SimKeybed_vSendWord(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, 32, 1000));
  runFor(2);
  EXPECT_TRUE(streamFrom(kMidi).empty());
  SimKeybed_vSendWord(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, 31, 1000));
  runFor(2);
  std::vector<uint32_t> words = wordsOf(streamFrom(kMidi));
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0] & 0xFFFFFF00u, 0x24900000u | (84u << 8));  // note on, group 4 (Linux)
  EXPECT_EQ(OctaveSection_iGetRootKey(), 53);
}

// Without heartbeats the chip is reset after 251 bus accesses: line PA13
// low with the bus held, then the UART started again.
TEST_F(K32_MAIN_LINK_SUITE, SilentHeartbeatResetsTheChip) {
  start();
  // The boot has already started the UART, so the restart is measured against this count.
  const uint32_t inits = SimKeybed_uGetUartInits();
  SimKeybed_vSetHeartbeats(false);
  // Two seconds of silence raise the counter past 150 but must not yet trigger the reset.
  runFor(2000);
  EXPECT_TRUE(Sim_bReadPin('A', 13));
  EXPECT_GT(K32_Main_Copro_uGetHeartbeatCounter(), 150u);
  bool held = false;
  // Looks every 10 ms, because one long wait could run past the whole low pulse and miss it.
  for (int i = 0; i < 100 && !held; ++i) {
    runFor(10);
    held = !Sim_bReadPin('A', 13);
  }
  ASSERT_TRUE(held);
  EXPECT_NE(trace().find("K32_Main_Copro_FSM_vMonitorHeartbeatAndPollI2C: Heartbeat timeout."), std::string::npos);
  runFor(300);
  EXPECT_TRUE(Sim_bReadPin('A', 13));
  EXPECT_EQ(SimKeybed_uGetUartInits(), inits + 1);
}

// Vendor requests: selector 29 gives the version once identified, 0xD1 the
// K32's last statistics record; 0xDE plays a test key event.
TEST_F(K32_MAIN_LINK_SUITE, VersionAndTestEventThroughVendorRequests) {
  SimCopro_puRegister(kChip, 2)[0] = 0x33;
  start();
  usbConfigure();
  SimUsbSetup version{0xC0, 0xB3, 0, 29, 4};
  Bytes data(4);
  uint32_t length = 0;
  ASSERT_EQ(SimUsb_eControl(&version, data.data(), &length), SIM_USB_ACK);
  // The version is sent as 32 bits, low byte first.
  EXPECT_EQ(data, (Bytes{0x33, 0, 0, 0}));
  // The statistics records of 17 tasks: entries 0-35.
  SimUsbSetup statistics{0xC0, 0xD1, 0, 35, 16};
  Bytes entry(16);
  EXPECT_EQ(SimUsb_eControl(&statistics, entry.data(), &length), SIM_USB_ACK);
  // 36 is the first index past the last record, and the request is refused with a stall.
  statistics.wIndex = 36;
  EXPECT_EQ(SimUsb_eControl(&statistics, entry.data(), &length), SIM_USB_STALL);
  const uint8_t toLinux[ROUTING_CONTROL_GROUPS] = {ROUTING_DEST_MIDI_LINUX, 8, 8, 8, 8, 8, 8, 8};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(toLinux), 0);
  // wValue carries the event's value; wIndex has the key index in its high byte and the event type
  // in its low byte. Key 3 gives note 53 + 3 = 56.
  SimUsbSetup event{0x40, 0xDE, 1000, static_cast<uint16_t>(3 << 8 | KEYBED_EVENT_KEY_DOWN), 0};
  ASSERT_EQ(SimUsb_eControl(&event, nullptr, &length), SIM_USB_ACK);
  runFor(2);
  const std::vector<uint32_t> words = wordsOf(streamFrom(kMidi));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0] & 0xFFFFFF00u, 0x24900000u | (56u << 8));
}

}  // namespace
}  // namespace m4_test

#endif
