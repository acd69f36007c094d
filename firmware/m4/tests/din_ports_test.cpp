// The DIN MIDI ports on the simulator's UART (320 us a byte).
#include <string>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "midi_jack/midi_jack_out_fsm.h"
#include "midi_jack/midi_jack_out_merge.h"
#include "midi_jack/midi_jack_out_ring.h"
#include "routing/routing_midi.h"
#include "sim/sim_state.h"
}

namespace m4_test {
namespace {

// Drives the DIN output from UMPs down to the bytes and their times on the simulated UART, and the
// input through one receive error. UMPs pass the merge stage, which holds other messages back
// while a SysEx is open, then a ring, which the UART drains while a state machine in the output
// task follows along. Tests enter at the stage they are about: routing, merge, queue or ring.
// Nothing leaves until simulated time is advanced with runFor, so a loop without it fills a stage
// at one instant.
#define DIN_PORTS M4_SUITE(DinPorts)
class DIN_PORTS : public LinkTest {
 protected:
  // The Linux side has to be connected and its MIDI stream open before linuxSend can deliver the
  // note in the first test.
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
    linuxOpen(kMidi);
  }
};

TEST_F(DIN_PORTS, ASysExLeavesWholeWithOtherMessagesBehindAndClocksInside) {
  const Ump start = {{0x33160102u, 0x03040506u}};
  const Ump clock = {{0x13F80000u}};
  const Ump end = {{0x33320708u, 0u}};
  EXPECT_EQ(ROUTING_MIDI_eUSBRx(&start), 0);
  ASSERT_TRUE(linuxSend(kMidi, umpBytes({0x23903C40u})));  // a note from Linux meanwhile
  // Gives the note from Linux time to arrive while the SysEx is still open; it must come out after
  // F7. The clock may overtake, and lands between two data bytes.
  runFor(1);
  EXPECT_EQ(ROUTING_MIDI_eUSBRx(&clock), 0);
  EXPECT_EQ(ROUTING_MIDI_eUSBRx(&end), 0);
  runFor(10);
  EXPECT_EQ(dinBytes(),
            (Bytes{0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF8, 0x06, 0x07, 0x08, 0xF7, 0x90, 0x3C, 0x40}));
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

TEST_F(DIN_PORTS, ALoneSysExStartReleasesWhatItHeldAfter51Ticks) {
  const Ump start = {{0x33160102u, 0x03040506u}};
  const Ump note = {{0x23903C40u}};
  EXPECT_EQ(MIDI_Jack_Out_Merge_ePushUMP(&start), 0);
  // Time stands still between the calls, so this is the moment of the start as well as of the held
  // note.
  const uint64_t startedUs = Sim_uGetNowUs();
  EXPECT_EQ(MIDI_Jack_Out_Merge_ePushUMP(&note), 0);  // held
  runFor(500);
  // F0 and five data bytes: the sixth, 06, stays back until more of the SysEx follows, which here
  // never happens.
  EXPECT_EQ(dinBytes().size(), 6u);
  runFor(20);
  const std::vector<SimDinByte> sent = dinSent();
  ASSERT_EQ(sent.size(), 9u);
  EXPECT_EQ(sent[6].uByte, 0x90);
  // The 51st tick of slot 18 after the start (ticks every 10 ms).
  EXPECT_GT(sent[6].uTimeUs, startedUs + us(500));
  EXPECT_LE(sent[6].uTimeUs, startedUs + us(511));

  // The timeout has closed the SysEx, so a continuation no longer has a start to belong to.
  // Through MIDI_Jack_Out_eQueueTx the same refusal shows as 1.
  const Ump continuation = {{0x33220900u, 0u}};
  EXPECT_EQ(MIDI_Jack_Out_Merge_ePushUMP(&continuation), MIDI_JACK_OUT_MERGE_OUT_OF_ORDER);
  EXPECT_EQ(MIDI_Jack_Out_eQueueTx(&continuation), 1);
}

TEST_F(DIN_PORTS, SysExUmpsOutOfOrderAreDropped) {
  const Ump start = {{0x33160102u, 0x03040506u}};
  const Ump complete = {{0x33020102u, 0u}};
  EXPECT_EQ(MIDI_Jack_Out_Merge_ePushUMP(&start), 0);
  // A complete SysEx (status 0) may not arrive inside an open one. The open one stays open, which
  // is why the wide UMPs below are held.
  EXPECT_EQ(MIDI_Jack_Out_Merge_ePushUMP(&complete), MIDI_JACK_OUT_MERGE_OUT_OF_ORDER);
  const Ump badStatus = {{0x33820102u, 0u}};
  EXPECT_EQ(MIDI_Jack_Out_Merge_ePushUMP(&badStatus), MIDI_JACK_OUT_MERGE_BAD_SYSEX_STATUS);
  // Held UMPs beyond 2048 bytes are dropped.
  const Ump wide = {{0x53000000u, 0u, 0u, 0u}};
  int32_t result = 0;
  // Each of these UMPs takes 16 bytes, so 128 fill the 2048 and the 129th is refused. If none were
  // refused, the result would stay 0 and the check below would fail.
  for (int i = 0; i < 129 && result == 0; ++i) {
    result = MIDI_Jack_Out_Merge_ePushUMP(&wide);
  }
  EXPECT_EQ(result, MIDI_JACK_OUT_MERGE_HOLD_FULL);
}

TEST_F(DIN_PORTS, TheRingIsBusyAbove544WaitingBytes) {
  const uint8_t message[3] = {0x90, 0x3C, 0x40};
  for (int i = 0; i < 181; ++i) {  // the first one goes to the UART at once
    ASSERT_EQ(MIDI_Jack_Out_iAppend(message, 3), 0);
  }
  // 181 messages of 3 bytes make 543, and this byte 544. Bytes already handed to the UART still
  // count as waiting, as no time has passed. 544 is still accepted as free; one more makes the
  // output busy.
  ASSERT_EQ(MIDI_Jack_Out_iAppend(message, 1), 0);
  EXPECT_EQ(MIDI_Jack_Out_uGetBytesWaiting(), 544u);
  EXPECT_EQ(MIDI_Jack_Out_eGetStatusBuffer(), 0);
  ASSERT_EQ(MIDI_Jack_Out_iAppend(message, 1), 0);
  EXPECT_EQ(MIDI_Jack_Out_eGetStatusBuffer(), 1);
  EXPECT_NE(ROUTING_MIDI_eGetStatusBuffersRx(), 0);
}

TEST_F(DIN_PORTS, AnOverrunStopsTheOutputUntilTheRingHasDrained) {
  const uint8_t message[3] = {0xB0, 0x07, 0x64};
  int32_t result = 0;
  uint32_t appended = 0;
  // Appends until the ring refuses: 341 messages of 3 bytes, 1023 in all. A message is taken whole
  // or not at all.
  while ((result = MIDI_Jack_Out_iAppend(message, 3)) == 0) {
    appended += 3;
  }
  EXPECT_EQ(appended, 1023u);
  EXPECT_EQ(MIDI_Jack_Out_uGetBytesWaiting(), 1023u);  // the refused message moved nothing
  const std::vector<std::string> lines = traceLines();
  ASSERT_EQ(lines.size(), 2u) << Sim_pcGetTrace();
  // The first 11 characters of a trace line stand before the level tag and are cut off.
  EXPECT_EQ(lines[0].substr(11), "[ERR  ]vCallbackMsgTxReady: Buffer overrun.");
  EXPECT_EQ(lines[1].substr(11), "[ERR  ]vMidiJackOutFSMErrorHandler called; eState = 3, uSignal = 5");
  EXPECT_EQ(eStateMidiJackOutFSM, MIDI_JACK_OUT_STATE_ERROR);

  // 1023 bytes at 0.32 ms take about 327.4 ms; the 5 ms on top let the task handle its restart.
  runFor(1023 * 0.32 + 5);  // everything queued still leaves
  EXPECT_EQ(dinBytes().size(), 1023u);
  EXPECT_EQ(eStateMidiJackOutFSM, MIDI_JACK_OUT_STATE_IDLE);
  const Ump note = {{0x23903C40u}};
  EXPECT_EQ(MIDI_Jack_Out_eQueueTx(&note), 0);
  runFor(2);
  EXPECT_EQ(dinBytes().size(), 1026u);
}

// The ring drains while the output task's queue is full: its restart waits
// until the task has room, and the output runs again.
TEST_F(DIN_PORTS, AnOverrunRecoversAlsoWithTheTasksQueueFullWhenTheRingHasDrained) {
  Sch_vLockTask(MIDI_JACK_OUT_PRIORITY);
  const uint8_t message[3] = {0xB0, 0x07, 0x64};
  while (MIDI_Jack_Out_iAppend(message, 3) == 0) {
  }
  // With the task locked nothing is taken from its queue, so ticks fill what the overrun has left
  // free and the restart events find no room.
  while (Sch_uGetLevelQueue(MIDI_JACK_OUT_PRIORITY) < MIDI_JACK_OUT_QUEUE_LENGTH) {
    ASSERT_EQ(Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, SCH_SIGNAL_TICK, 0), SCH_OK);
  }
  // The bytes leave although the task is locked: the UART's completions drain the ring without it.
  runFor(1023 * 0.32 + 5);
  EXPECT_EQ(dinBytes().size(), 1023u);
  EXPECT_EQ(MIDI_Jack_Out_uGetBytesWaiting(), 0u);
  const uint8_t note[3] = {0x90, 0x3C, 0x40};
  ASSERT_EQ(MIDI_Jack_Out_iAppend(note, 3), 0);  // its data-ready has no room either
  // From here the task works through its full queue and must end up sending the note, although no
  // event announced it.
  Sch_vUnlockTask(MIDI_JACK_OUT_PRIORITY);
  runFor(5);
  EXPECT_EQ(eStateMidiJackOutFSM, MIDI_JACK_OUT_STATE_IDLE);
  Bytes sent = dinBytes();
  ASSERT_EQ(sent.size(), 1026u);
  EXPECT_EQ(Bytes(sent.end() - 3, sent.end()), (Bytes{0x90, 0x3C, 0x40}));
  const Ump later = {{0x23803C00u}};
  EXPECT_EQ(MIDI_Jack_Out_eQueueTx(&later), 0);
  runFor(2);
  EXPECT_EQ(dinBytes().size(), 1029u);
  EXPECT_EQ(eStateMidiJackOutFSM, MIDI_JACK_OUT_STATE_IDLE);
}

// Between the drained ring's restart events and the task taking them, a task
// above the DIN output (at the USB MIDI task's priority, not yet created
// here) appends a note.
class DinRecoveryWindow {
 public:
  static void arm() {
    // Puts itself in front of the firmware's completion callback, which must already be installed,
    // so this is called after the boot in SetUp.
    uartComplete = sSim.sDin.sCallbacks.pfTxComplete;
    sSim.sDin.sCallbacks.pfTxComplete = onTxComplete;
    appended = false;
    ASSERT_EQ(Sch_eCreateTask(appendTask, kPriority, queue, 4, 0, 0), SCH_OK);
  }
  static bool appended;

 private:
  static constexpr uint32_t kPriority = M4_SCH_PRIO_MAX;
  static void onTxComplete(uint32_t bytesSent) {
    // The firmware's handler goes first, so that its restart events are already posted. An empty
    // ring with the machine still in ERROR then marks the moment before the output task takes
    // them.
    uartComplete(bytesSent);
    if (!appended && eStateMidiJackOutFSM == MIDI_JACK_OUT_STATE_ERROR && MIDI_Jack_Out_uGetBytesWaiting() == 0) {
      (void)Sch_ePostEvent(kPriority, 3, 0);
    }
  }
  static void appendTask(SchEvent *event) {
    // The init event that creation delivers has another signal and is ignored.
    if (event->uSignal == 3u) {
      const Ump note = {{0x23903C40u}};
      // Set only if the note was accepted, which also keeps onTxComplete from posting again.
      appended = MIDI_Jack_Out_eQueueTx(&note) == 0;
    }
  }
  static inline void (*uartComplete)(uint32_t) = nullptr;
  static inline SchEvent queue[4] = {};
};
bool DinRecoveryWindow::appended = false;

TEST_F(DIN_PORTS, BytesAppendedWhileTheOutputRestartsAfterAnOverrunStillLeave) {
  DinRecoveryWindow::arm();
  const uint8_t message[3] = {0xB0, 0x07, 0x64};
  while (MIDI_Jack_Out_iAppend(message, 3) == 0) {
  }
  runFor(1023 * 0.32 + 5);
  // Without this the test could pass although the note never met the window it is about.
  ASSERT_TRUE(DinRecoveryWindow::appended);
  Bytes sent = dinBytes();
  ASSERT_EQ(sent.size(), 1026u);
  EXPECT_EQ(Bytes(sent.end() - 3, sent.end()), (Bytes{0x90, 0x3C, 0x40}));
  EXPECT_EQ(eStateMidiJackOutFSM, MIDI_JACK_OUT_STATE_IDLE);

  const Ump later = {{0x23803C00u}};  // and later notes keep flowing
  EXPECT_EQ(MIDI_Jack_Out_eQueueTx(&later), 0);
  runFor(2);
  sent = dinBytes();
  ASSERT_EQ(sent.size(), 1029u);
  EXPECT_EQ(Bytes(sent.end() - 3, sent.end()), (Bytes{0x80, 0x3C, 0x00}));
  EXPECT_EQ(eStateMidiJackOutFSM, MIDI_JACK_OUT_STATE_IDLE);
}

TEST_F(DIN_PORTS, AReceiveErrorRestartsTheReception) {
  // Both are scheduled ahead, the error at 0.1 ms and the byte at 1 ms, so the 2 ms below cover
  // the abort, the restart and the byte after it.
  Sim_vDinReceiveError(Sim_uGetNowUs() + 100, 0x8);
  Sim_vDinReceive(Sim_uGetNowUs() + 1000, 0xF8);
  runFor(2);
  const std::vector<std::string> lines = traceLines();
  ASSERT_EQ(lines.size(), 2u) << Sim_pcGetTrace();
  EXPECT_EQ(lines[0].substr(11), "[ERR  ]MIDI Jack IN: USART Error 0x00000008. Aborting Rx...");
  EXPECT_EQ(lines[1].substr(11), "[WARN ]Abort complete. Restarting Rx...");
  EXPECT_TRUE(sSim.sDin.bRxArmed);  // the byte after the error was taken and reception armed again
}

}  // namespace
}  // namespace m4_test
