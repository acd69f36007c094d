// The HID, MIDI and console channels, with the simulator's Linux.
#include <string>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

extern "C" {
#include "intercore/intercore_console.h"
#include "intercore/intercore_hid_out_fsm.h"
#include "intercore/intercore_midi.h"
#include "leds/leds_hid_interface.h"
#include "usb/usbd_cdc_if.h"
}

namespace m4_test {
namespace {

#define CHANNELS M4_SUITE(Channels)
class CHANNELS : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
  }
};

TEST_F(CHANNELS, AnUnknownHidReportIsLoggedAndReleased) {
  linuxOpen(kHid);
  ASSERT_TRUE(linuxSend(kHid, {0x55, 1, 2}));
  runFor(1);
  EXPECT_EQ(linesContaining("[ERR  ]Intercore HID: error processing report 0x55."), 1u);
  EXPECT_EQ(eStateIntercoreHIDOutFSM, INTERCORE_HID_OUT_STATE_IDLE);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
}

// The LED task held back applies the report only when the test lets it.
TEST_F(CHANNELS, AReportCompletedLaterHoldsTheNextOneBack) {
  Sch_vLockTask(LEDS_TASK_PRIORITY);
  linuxOpen(kHid);
  Bytes leds(1 + 42, 0x05);
  leds[0] = 0x80;
  ASSERT_TRUE(linuxSend(kHid, leds));
  ASSERT_TRUE(linuxSend(kHid, {0xF3, 40}));  // brightness, taken at once
  runFor(2);
  EXPECT_EQ(eStateIntercoreHIDOutFSM, INTERCORE_HID_OUT_STATE_PROCESSING);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 14u);

  Sch_vUnlockTask(LEDS_TASK_PRIORITY);  // the LED task applies the report
  runFor(2);
  EXPECT_EQ(eStateIntercoreHIDOutFSM, INTERCORE_HID_OUT_STATE_IDLE);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

TEST_F(CHANNELS, A64BitPacketSplitOverTwoMessagesIsRoutedOnce) {
  linuxOpen(kMidi);
  // A complete SysEx7 packet of group 3 (the DIN output): 7E 7F 09.
  const Bytes packet = umpBytes({0x33037E7Fu, 0x09000000u});
  ASSERT_TRUE(linuxSend(kMidi, Bytes(packet.begin(), packet.begin() + 4)));
  runFor(1);
  ASSERT_TRUE(linuxSend(kMidi, Bytes(packet.begin() + 4, packet.end())));
  runFor(5);
  EXPECT_EQ(dinBytes(), (Bytes{0xF0, 0x7E, 0x7F, 0x09, 0xF7}));
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

// With no computer the USB MIDI function is closed: Linux's MIDI for it is
// due nowhere and keeps the trace clean; once the host has configured the
// device, a message the function refuses is a routing error again.
TEST_F(CHANNELS, LinuxMidiForAClosedUsbFunctionIsNoRoutingError) {
  linuxOpen(kMidi);
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(linuxSend(kMidi, umpBytes({0x20903C40u, 0x20803C00u})));
    runFor(1);
  }
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);

  usbConfigure();
  runFor(1);
  ASSERT_TRUE(linuxSend(kMidi, umpBytes({0x25903C40u})));  // group 5 has no cable
  runFor(1);
  EXPECT_EQ(linesContaining("[ERR  ]vRemoteRxCallback: Routing error."), 1u);
}

TEST_F(CHANNELS, TrailingBytesThatAreNoWholeWordAreDropped) {
  linuxOpen(kMidi);
  Bytes bytes = umpBytes({0x13F80000u});  // a clock for the DIN output
  bytes.insert(bytes.end(), {0xAA, 0xBB});
  ASSERT_TRUE(linuxSend(kMidi, bytes));
  runFor(2);
  EXPECT_EQ(dinBytes(), Bytes{0xF8});
  EXPECT_EQ(linesContaining("[ERR  ]vRemoteRxCallback: Unaligned UMP received. Not supported."), 1u);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
}

TEST_F(CHANNELS, MidiSentBeforeLinuxOpensLeavesAsOneMessageAfterItsFirst) {
  for (uint32_t note = 60; note < 63; ++note) {
    const Ump packet = {{0x24903C40u | (note << 8), 0, 0, 0}};
    ASSERT_EQ(Intercore_MIDI_eRemoteTx(&packet), 0);
  }
  runFor(1);
  EXPECT_TRUE(messagesFrom(kMidi).empty());
  linuxOpen(kMidi);
  const std::vector<LinuxMessage> messages = messagesFrom(kMidi);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].bytes, umpBytes({0x24903C40u | (60u << 8), 0x24903C40u | (61u << 8), 0x24903C40u | (62u << 8)}));
}

TEST_F(CHANNELS, TheMidiStatusFollowsTheQueueAboveAndBackTo384Bytes) {
  SimRpmsg_vSetLinuxReading(false);
  linuxOpen(kMidi);
  const Ump packet = {{0x24903C40u, 0, 0, 0}};
  // Linux's 16 buffers take the first 16 packets; then the queue grows.
  for (int i = 0; i < 16 + 96; ++i) {
    ASSERT_EQ(Intercore_MIDI_eRemoteTx(&packet), 0);
  }
  EXPECT_EQ(Intercore_MIDI_eGetStatusBuffer(), 0);  // 384 queued
  ASSERT_EQ(Intercore_MIDI_eRemoteTx(&packet), 0);
  EXPECT_EQ(Intercore_MIDI_eGetStatusBuffer(), 1);
  SimRpmsg_vSetLinuxReading(true);
  runFor(1);
  EXPECT_EQ(Intercore_MIDI_eGetStatusBuffer(), 0);
}

#define CONSOLE M4_SUITE(Console)
class CONSOLE : public CHANNELS {
 protected:
  static Bytes inTransfer() {
    uint32_t length = 0;
    const uint8_t *data = CDC_puGetTxDataHS(&length);
    return data != nullptr ? Bytes(data, data + length) : Bytes{};
  }

  // The computer takes the transfer on 0x84.
  static Bytes hostTakes() {
    Bytes data(512);
    uint32_t length = 0;
    EXPECT_EQ(SimUsb_eIn(4, data.data(), static_cast<uint32_t>(data.size()), &length), SIM_USB_ACK);
    data.resize(length);
    return data;
  }
};

TEST_F(CONSOLE, LinuxOutputGoesToTheSerialPortInPlace) {
  usbConfigure();
  ASSERT_TRUE(linuxSend(kTty, {'l', 's', '\n'}));
  runFor(1);
  EXPECT_EQ(inTransfer(), (Bytes{'l', 's', '\n'}));
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 15u);  // sent from Linux's buffer
  EXPECT_EQ(hostTakes(), (Bytes{'l', 's', '\n'}));
  runFor(1);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
}

TEST_F(CONSOLE, WithTheTransferStuckLinuxOutputIsDroppedAfter3ms) {
  usbConfigure();
  ASSERT_TRUE(linuxSend(kTty, {'a'}));
  runFor(1);
  ASSERT_EQ(inTransfer(), Bytes{'a'});
  ASSERT_TRUE(linuxSend(kTty, {'b'}));
  ASSERT_TRUE(linuxSend(kTty, {'c'}));
  runFor(1);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 13u);
  runFor(2);  // 3 ms since the hand-over
  // Everything behind the piece in transfer is dropped; that piece stays
  // readable until its transfer ends.
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 15u);
  EXPECT_EQ(inTransfer(), Bytes{'a'});
  EXPECT_EQ(hostTakes(), Bytes{'a'});
  runFor(1);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  ASSERT_TRUE(linuxSend(kTty, {'d'}));
  runFor(1);
  EXPECT_EQ(inTransfer(), Bytes{'d'});
}

TEST_F(CONSOLE, WithoutASerialInterfaceLinuxOutputIsDropped) {
  ASSERT_TRUE(linuxSend(kTty, {'x'}));
  runFor(1);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

// A piece handed over when the computer went away is not taken for the next
// piece's sending once it is back.
TEST_F(CONSOLE, AfterTheSerialPortWentAwayTheNextPieceIsSent) {
  usbConfigure();
  ASSERT_TRUE(linuxSend(kTty, {'a'}));
  runFor(1);
  ASSERT_EQ(inTransfer(), Bytes{'a'});
  SimUsb_vDetach();
  runFor(1);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  usbConfigure();
  ASSERT_TRUE(linuxSend(kTty, {'b'}));
  runFor(1);
  EXPECT_EQ(hostTakes(), Bytes{'b'});
}

// The computer enumerates the device again before the idle loop has seen the
// serial interface stop: the piece handed over then still goes out.
TEST_F(CONSOLE, APieceCutOffByAReEnumerationIsSentAgain) {
  usbConfigure();
  ASSERT_TRUE(linuxSend(kTty, {'a'}));
  runFor(1);
  ASSERT_EQ(inTransfer(), Bytes{'a'});
  usbConfigure();  // bus reset and configuration at once
  runFor(1);
  EXPECT_EQ(hostTakes(), Bytes{'a'});
  runFor(1);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
}

TEST_F(CONSOLE, ComputerInputArrivesOnEndpoint5) {
  usbConfigure();
  const Bytes typed = {'l', 's', '\n'};
  EXPECT_EQ(SimUsb_eOut(5, typed.data(), 3), SIM_USB_ACK);
  EXPECT_EQ(SimUsb_eOut(5, typed.data(), 3), SIM_USB_ACK);  // re-armed at once
  ASSERT_TRUE(linuxSend(kTty, {'\n'}));  // the console opens with Linux's first message
  runFor(1);
  EXPECT_EQ(streamFrom(kTty), (Bytes{'l', 's', '\n', 'l', 's', '\n'}));
}

TEST_F(CONSOLE, ComputerInputBeyondTheQueueIsDropped) {
  const Bytes typed(600, 'k');
  CDC_Receive_HS(typed.data(), static_cast<uint32_t>(typed.size()));
  EXPECT_EQ(linesContaining("[ERR  ]Intercore_Console_vUSBRxCallback: Dropped 88 bytes."), 1u);
  ASSERT_TRUE(linuxSend(kTty, {'\n'}));  // the console opens with Linux's first message
  runFor(1);
  EXPECT_EQ(streamFrom(kTty), Bytes(512, 'k'));
}

}  // namespace
}  // namespace m4_test
