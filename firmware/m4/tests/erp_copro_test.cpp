// The encoder and pedal coprocessor (SAMD20 model at 0x12) and its polling
// machine, the pedals, on the simulator (K49, K61, K88). Control block
// register 5 holds bytes 1-27 of report 0x02.
#include <string>
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "arbiter/arbiter_i2c.h"
#include "copro/copro_polling.h"
#include "erp/erp_copro_config.h"
#include "erp/erp_copro_fsm.h"
#include "erp/erp_copro_report.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "routing/routing.h"
#include "sim/sim_copro.h"
#include "sim/sim_i2c.h"
}

#if !defined(M4_MODEL_K32)

namespace m4_test {
namespace {

// Tests how the firmware polls the coprocessor over I2C and turns its control block into reports
// and MIDI for Linux. Tests write the simulated chip's registers, let time run and compare what
// arrives on the HID and MIDI streams. In the other direction, settings are marked pending,
// written one at a time when the bus is granted, and checked in the chip's write log. The first
// suite checks the polling machine's table and error mapping without a running link; the rest boot
// the firmware and also make the bus or the chip fail.
constexpr uint8_t kChip = SIM_COPRO_SAMD20;

#define COPRO_POLLING M4_SUITE(CoproPolling)
TEST(COPRO_POLLING, TransitionTable) {
  struct Row {
    uint32_t state, signal, next;
  };
  // The transitions that are allowed; every other pair of state and signal must lead to ERROR.
  // Both reset states accept TRANSFER_DONE, so a transfer that ends late does not take the machine
  // out of service in the middle of a reset.
  const std::vector<Row> valid = {
      {COPRO_STATE_CREATED, COPRO_SIGNAL_INIT, COPRO_STATE_IDLE},
      {COPRO_STATE_IDLE, COPRO_SIGNAL_TICK, COPRO_STATE_AWAIT_BUS},
      {COPRO_STATE_AWAIT_BUS, COPRO_SIGNAL_TICK, COPRO_STATE_AWAIT_BUS},
      {COPRO_STATE_AWAIT_BUS, COPRO_SIGNAL_BUS_GRANTED, COPRO_STATE_TRANSFER},
      {COPRO_STATE_TRANSFER, COPRO_SIGNAL_TICK, COPRO_STATE_TRANSFER},
      {COPRO_STATE_TRANSFER, COPRO_SIGNAL_TRANSFER_DONE, COPRO_STATE_IDLE},
      {COPRO_STATE_TRANSFER, COPRO_SIGNAL_RECEIVE_STARTED, COPRO_STATE_RECEIVE},
      {COPRO_STATE_TRANSFER, COPRO_SIGNAL_BUS_ERROR, COPRO_STATE_IDLE},
      {COPRO_STATE_TRANSFER, COPRO_SIGNAL_TIMEOUT, COPRO_STATE_RESET_HOLD},
      {COPRO_STATE_RECEIVE, COPRO_SIGNAL_TICK, COPRO_STATE_RECEIVE},
      {COPRO_STATE_RECEIVE, COPRO_SIGNAL_TRANSFER_DONE, COPRO_STATE_IDLE},
      {COPRO_STATE_RECEIVE, COPRO_SIGNAL_TIMEOUT, COPRO_STATE_RESET_HOLD},
      {COPRO_STATE_RESET_HOLD, COPRO_SIGNAL_TICK, COPRO_STATE_RESET_HOLD},
      {COPRO_STATE_RESET_HOLD, COPRO_SIGNAL_TRANSFER_DONE, COPRO_STATE_RESET_HOLD},
      {COPRO_STATE_RESET_HOLD, COPRO_SIGNAL_TIMEOUT, COPRO_STATE_RESET_RECOVER},
      {COPRO_STATE_RESET_RECOVER, COPRO_SIGNAL_TICK, COPRO_STATE_RESET_RECOVER},
      {COPRO_STATE_RESET_RECOVER, COPRO_SIGNAL_TRANSFER_DONE, COPRO_STATE_RESET_RECOVER},
      {COPRO_STATE_RESET_RECOVER, COPRO_SIGNAL_TIMEOUT, COPRO_STATE_IDLE},
  };
  uint32_t validCount = 0;
  for (uint32_t state = 0; state < COPRO_STATE_COUNT; ++state) {
    for (uint32_t signal = 0; signal < COPRO_SIGNAL_COUNT; ++signal) {
      uint32_t expected = COPRO_STATE_ERROR;
      for (const Row &row : valid) {
        if (row.state == state && row.signal == signal) {
          expected = row.next;
        }
      }
      validCount += expected != COPRO_STATE_ERROR ? 1 : 0;
      EXPECT_EQ(caaCoproPollingTransitions[state][signal], expected) << state << "/" << signal;
    }
  }
  // Fails if a row is listed twice or names a state or signal outside the table, since such a row
  // is not counted above.
  EXPECT_EQ(validCount, valid.size());
}

TEST(COPRO_POLLING, BusResultsBecomeSignals) {
  Sim_vPowerOn();
  // The caller chooses the signals, in the order bus error, timeout, implementation error. Numbers
  // of their own show that the function returns what it was given.
  const CoproErrorSignals signals = {6, 7, 8};
  struct Case {
    int32_t result;
    uint32_t signal;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {1, 6, {"vCheckError: I2c bus Error."}},
      {2, 6, {"vCheckError: I2c busy. This should not happen! Check implementation.", "vCheckError: I2c bus Error."}},
      {3, 7, {"vCheckError: Coprocessor timeout."}},
      {-1, 8, {"vCheckError: Check implementation."}},
  };
  // The trace keeps growing from case to case, so each case compares only the lines after those
  // already seen: 1, 3, 4 and then 5 in total.
  size_t seen = 0;
  for (const Case &c : cases) {
    EXPECT_EQ(CoproPolling_uCheckError("vCheckError", c.result, &signals), c.signal) << c.result;
    const std::vector<std::string> lines = traceLines();
    ASSERT_EQ(lines.size(), seen + c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(lines[seen + i].substr(11), "[ERR  ]" + c.lines[i]);
    }
    seen = lines.size();
  }
}

#define ERP_COPRO M4_SUITE(ErpCopro)
class ERP_COPRO : public LinkTest {
 protected:
  // Called by each test instead of from SetUp, because some set chip registers that the firmware
  // has to find while it boots.
  static void start() {
    bootToHandshake();
    linuxOpen(kHid);
    linuxOpen(kMidi);
  }
  // Byte n here is byte n + 1 of the report, whose byte 0 is the report number: the encoder at
  // controls()[1] appears at report byte 2.
  static uint8_t *controls() { return SimCopro_puRegister(kChip, 5); }
  static void destinations(uint8_t pedals, uint8_t encoders) {
    // Entry 2 routes the pedals and entry 5 the encoders. With 0x14 a change reaches Linux both as
    // MIDI and as a report.
    const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {0x01, 8, pedals, 8, 8, encoders, 8, 8};
    ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
  }
  static std::vector<uint8_t> writes() {
    std::vector<uint8_t> registers(SIM_COPRO_LOG_MAX);
    // Sized for the longest log and then cut to the number of entries returned. The log holds the
    // registers written since power-on, in order, so later checks repeat the writes made at boot.
    registers.resize(SimCopro_uGetWrites(kChip, registers.data(), SIM_COPRO_LOG_MAX));
    return registers;
  }
  static std::vector<Bytes> reports() {
    std::vector<Bytes> all;
    for (const LinuxMessage &message : messagesFrom(kHid)) {
      all.push_back(message.bytes);
    }
    return all;
  }
  static std::vector<uint32_t> midiWords() { return wordsOf(streamFrom(kMidi)); }
};

TEST_F(ERP_COPRO, IdentityFirstThenOnePendingValuePerGrantInOrder) {
  // Set before the boot, as the version is read then.
  SimCopro_puRegister(kChip, 2)[0] = 0x17;
  start();
  const uint32_t *version = nullptr;
  ASSERT_EQ(ERP_Copro_Config_eGetPtrFwVersion(&version), 0);
  EXPECT_EQ(*version, 0x17u);
  // Pedal settings (register 113, option 1), encoder and pedal thresholds.
  EXPECT_EQ(writes(), (std::vector<uint8_t>{113, 115, 114}));
  EXPECT_EQ(SimCopro_puRegister(kChip, 115)[1], 0x01);  // 256
  EXPECT_EQ(SimCopro_puRegister(kChip, 114)[0], 8);
  EXPECT_GT(SimCopro_uGetControlReads(kChip), 20u);

  EXPECT_EQ(ERP_Copro_Config_eSetItem(2, 5), 2);  // no such item
  // The four pedal settings share register 113, one byte each: index 2 changes the third byte, and
  // index 4 is outside.
  ASSERT_EQ(ERP_Copro_Config_iSetConfigPedalSingle(2, 0x33), 0);
  EXPECT_EQ(ERP_Copro_Config_iSetConfigPedalSingle(4, 0x33), -1);
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_NACK, 1);  // the first try fails: kept pending
  runFor(10);
  // The failed write does not appear in the log. The value is still pending and goes out in the
  // next 10 ms without being set again.
  EXPECT_EQ(writes().size(), 3u);
  EXPECT_NE(std::string(Sim_pcGetTrace()).find("[ERR  ]vCheckError: I2c bus Error.\n"), std::string::npos);
  runFor(10);
  EXPECT_EQ(writes(), (std::vector<uint8_t>{113, 115, 114, 113}));
  EXPECT_EQ(Bytes(SimCopro_puRegister(kChip, 113), SimCopro_puRegister(kChip, 113) + 4), (Bytes{0, 0, 0x33, 0}));
  EXPECT_EQ(ERP_Copro_Config_uGetPending(), 0u);
}

TEST_F(ERP_COPRO, TheFirstSnapshotIsSilentAndEncodersPlayAfterwards) {
  // The first control block read only becomes the state that later ones are compared with. An
  // encoder already at 40 must not look like a turn, although the stored report does show it.
  controls()[1] = 40;  // encoder 0 away from 0 from the start
  start();
  destinations(0x14, 0x14);
  runFor(30);
  EXPECT_TRUE(reports().empty());
  EXPECT_TRUE(midiWords().empty());
  EXPECT_EQ(ERP_Copro_puGetReport()[2], 40);

  controls()[1] = 50;  // encoder 0 turns
  runFor(10);
  const std::vector<uint32_t> words = midiWords();
  ASSERT_EQ(words.size(), 1u);
  // The mask leaves out the controller's value; message type, group, channel and controller number
  // have to match.
  EXPECT_EQ(words[0] & 0xFFFFFF00u, 0x24B00E00u);  // control change 14, group 4
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].size(), ERP_COPRO_REPORT_LENGTH);
  EXPECT_EQ(reports()[0][2], 50);
}

TEST_F(ERP_COPRO, PedalsSendAnalogBeforeFootswitchesFromTheLowestBit) {
  start();
  destinations(0x14, 0x00);
  // Input 1 calibrated to 0..4000 as Linux would (control command 2).
  ASSERT_EQ(MIDI_Embedded_iSetControlCalibration(MIDI_EMBEDDED_CALIBRATE_MAXIMUM, 3, 1, 4000), 0);
  // Each input takes two bytes, low byte first, so input 1 starts at 17 + 2 and 0x0FFF is 4095.
  // That is above the calibrated maximum of 4000.
  controls()[17 + 2] = 0xFF;  // input 1 at 4095
  controls()[17 + 3] = 0x0F;
  controls()[26] = 0x09;  // footswitches 0 and 3 close
  runFor(10);
  const std::vector<uint32_t> words = midiWords();
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0] & 0xFFFFFF00u, 0x24B00B00u);  // pedal input 1: control change 11
  // Footswitch n is sent as control change 0x40 + n: 0x09 has bits 0 and 3 set, which gives 0x40
  // and 0x43. All three changes came in one poll and so in one report.
  EXPECT_EQ(words[1], 0x24B0407Fu);
  EXPECT_EQ(words[2], 0x24B0437Fu);
  ASSERT_EQ(reports().size(), 1u);

  controls()[25] = 0x02;  // an expression pedal plugged in: report, no MIDI
  runFor(10);
  EXPECT_EQ(midiWords().size(), 3u);
  ASSERT_EQ(reports().size(), 2u);
  EXPECT_EQ(reports()[1][26], 0x02);
  // The current value is the raw 4095, not limited to the calibrated 4000.
  EXPECT_EQ(ERP_Copro_iGetCurrValuePedal(1), 4095);
}

// The renderer's routing sends the pedals as MIDI only, and the other
// buttons' reports to Linux: a pedal plugged in reaches Linux with them.
TEST_F(ERP_COPRO, APedalPluggedInReachesWhereTheKeyboardsStateGoes) {
  start();
  // Entry 2 is 0x06, so the pedal group itself sends no reports; the last three groups do, with
  // 0x10.
  const uint8_t renderer[ROUTING_CONTROL_GROUPS] = {0x06, 0x06, 0x06, 0x06, 0x30, 0x10, 0x10, 0x10};
  ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(renderer), 0);
  runFor(10);
  controls()[25] = 0x01;  // sustain pedal plugged in
  runFor(10);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0][26], 0x01);
  EXPECT_TRUE(midiWords().empty());
  controls()[25] = 0x00;  // and out
  runFor(10);
  ASSERT_EQ(reports().size(), 2u);
  EXPECT_EQ(reports()[1][26], 0x00);
}

TEST_F(ERP_COPRO, RawModeReadsRawDataInsteadOfTheControls) {
  start();
  destinations(0x10, 0x10);
  SimCopro_puRegister(kChip, 6)[47] = 0xAB;
  ERP_Copro_Config_vRequestRawData(1);
  const uint32_t reads = SimCopro_uGetControlReads(kChip);
  controls()[1] = 9;
  runFor(30);
  EXPECT_EQ(SimCopro_uGetControlReads(kChip), reads + 1);  // the poll under way ends
  const std::vector<Bytes> all = reports();
  ASSERT_GE(all.size(), 2u);
  // The report number and 48 raw bytes, so byte 47 of register 6 is the report's last.
  EXPECT_EQ(all.back().size(), 49u);
  EXPECT_EQ(all.back()[0], 0x41);
  EXPECT_EQ(all.back()[48], 0xAB);
  EXPECT_TRUE(midiWords().empty());
}

// A coprocessor that stops answering: 12 ticks after the read began the
// reset line goes low for 7 ticks, then the chip gets 12 ticks; the bus stays
// taken throughout, and every value is written again afterwards.
TEST_F(ERP_COPRO, ATimeoutResetsTheChipWithTheBusHeldAndRewritesItsValues) {
  start();
  runFor(5);
  // The read starts but its end never comes, so the machine stays in RECEIVE until the timeout.
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_DMA_NEVER_ENDS, 1);
  uint64_t stuckUs = 0;
  uint64_t lowUs = 0;
  uint64_t highUs = 0;
  uint64_t freeUs = 0;
  bool heldThroughout = true;
  // Steps of 1 ms note when each phase begins, so the times are exact to about 1 ms. After 500 ms
  // without an end, freeUs is still 0 and the check below prints the trace.
  for (int i = 0; i < 500 && freeUs == 0; ++i) {
    runFor(1);
    const uint64_t now = Sim_uGetNowUs();
    if (stuckUs == 0 && eStateERPCoproFSM == COPRO_STATE_RECEIVE) {
      stuckUs = now;
    }
    if (lowUs == 0 && !Sim_bReadPin('A', 13)) {
      lowUs = now;
      ASSERT_EQ(ERP_Copro_Config_eSetItem(ERP_COPRO_ITEM_PEDAL_THRESHOLD, 20), 0);  // during the reset
    }
    if (lowUs != 0 && highUs == 0 && Sim_bReadPin('A', 13)) {
      highUs = now;
    }
    if (lowUs != 0 && eStateERPCoproFSM != COPRO_STATE_RESET_HOLD && eStateERPCoproFSM != COPRO_STATE_RESET_RECOVER) {
      freeUs = now;
    } else if (lowUs != 0) {
      // The bus counts as taken while the arbiter's task is locked. This is looked at in every
      // step of the reset, so a short release would be seen if it lasted a step.
      heldThroughout = heldThroughout && Sch_eGetStatusLockTask(ARBITER_I2C_PRIORITY) != 0;
    }
  }
  ASSERT_NE(freeUs, 0u) << Sim_pcGetTrace();
  EXPECT_TRUE(heldThroughout);
  // 12 ticks of 10 ms. The read starts anywhere between two ticks, hence a tolerance of one tick
  // and one step; the next two phases begin and end on ticks and need only the step.
  EXPECT_NEAR(static_cast<double>(lowUs - stuckUs), 120'000.0, 11'000.0);
  EXPECT_NEAR(static_cast<double>(highUs - lowUs), 70'000.0, 1'000.0);
  EXPECT_NEAR(static_cast<double>(freeUs - highUs), 120'000.0, 1'000.0);
  EXPECT_EQ(linesContaining("[WARN ]ERP_Copro_FSM_vStartReset: called."), 1u);
  EXPECT_EQ(linesContaining("[WARN ]ERP_Copro_FSM_vFinishReset: called."), 1u);

  runFor(100);
  const std::vector<uint8_t> all = writes();
  // Three writes from the boot and three after the reset. The threshold set during the reset adds
  // no seventh: it goes out with the rewrite, already as 20.
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(std::vector<uint8_t>(all.begin() + 3, all.end()), (std::vector<uint8_t>{113, 115, 114}));
  EXPECT_EQ(SimCopro_puRegister(kChip, 114)[0], 20);
  // Polling is running again, so the machine may be found at any point of a normal cycle.
  EXPECT_EQ(eStateERPCoproFSM == COPRO_STATE_IDLE || eStateERPCoproFSM == COPRO_STATE_RECEIVE ||
                eStateERPCoproFSM == COPRO_STATE_AWAIT_BUS,
            true);
}

TEST_F(ERP_COPRO, AnImplementationErrorTakesTheMachineOutOfService) {
  start();
  // Forces state 4, the one the error line below must name. The post runs the task at once, so the
  // state can be checked right after it.
  eStateERPCoproFSM = COPRO_STATE_TRANSFER;
  ASSERT_EQ(Sch_ePostEvent(ERP_COPRO_PRIORITY, COPRO_SIGNAL_IMPLEMENTATION_ERROR, 0), SCH_OK);
  EXPECT_EQ(eStateERPCoproFSM, static_cast<uint32_t>(COPRO_STATE_ERROR));
  EXPECT_EQ(linesContaining("vERPCoproFSMErrorHandler called; eState = 4, uSignal = 8"), 1u);
  runFor(5);  // a read under way still ends
  // Counted only after a read already under way has ended; from then on the ticks must not start
  // another.
  const uint32_t reads = SimCopro_uGetControlReads(kChip);
  runFor(50);
  EXPECT_EQ(SimCopro_uGetControlReads(kChip), reads);
}

}  // namespace
}  // namespace m4_test

#endif
