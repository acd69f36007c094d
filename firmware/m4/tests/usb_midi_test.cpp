// The USB MIDI function against the simulator's USB host: event packets on
// cables (alternate setting 0) and UMPs (alternate setting 1) both ways,
// the burst buffer, zero-length packets and flow control towards the host.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

extern "C" {
#include "midi_jack/midi_jack_out_ring.h"
#include "routing/routing_midi.h"
#include "usb/usbd_midi.h"
#include "usb/usbd_midi_burst.h"
}

namespace m4_test {
namespace {

#define USB_MIDI M4_SUITE(UsbMidi)
class USB_MIDI : public LinkTest {
 protected:
  void start(uint8_t mode = USBD_MIDI_OP_MODE_MIDI1) {
    bootToHandshake();
    linuxOpen(kMidi);
    USBD_MIDI_vSetOpMode(mode);
    usbConfigure();
  }

  static SimUsbResult setInterface(uint16_t alternate) { return usbRequest(0x01, 11, alternate, 1); }

  static SimUsbResult hostSends(const Bytes &bytes) {
    SimUsbResult result = SimUsb_eOut(0x01, bytes.data(), static_cast<uint32_t>(bytes.size()));
    runFor(1);
    return result;
  }

  // What the host reads from 0x81 until the device has nothing armed.
  static Bytes hostReads() {
    Bytes all;
    for (;;) {
      Bytes chunk(USBD_MIDI_BURST_SIZE);
      uint32_t length = 0;
      if (SimUsb_eIn(0x81, chunk.data(), static_cast<uint32_t>(chunk.size()), &length) != SIM_USB_ACK) {
        return all;
      }
      all.insert(all.end(), chunk.begin(), chunk.begin() + length);
    }
  }

  static int32_t toHost(std::initializer_list<uint32_t> words) {
    Ump ump{};
    std::copy(words.begin(), words.end(), ump.auWords);
    return USBD_MIDI_In_Event_Callback(&ump);
  }
};

TEST_F(USB_MIDI, EventPacketsOfCablesZeroToTwoReachTheirGroupsOthersAreIgnored) {
  start();
  // Cable 3 is ignored; the two bytes after the last whole packet too.
  ASSERT_EQ(hostSends(concat({Bytes{0x09, 0x90, 0x3C, 0x40}, Bytes{0x1B, 0xB0, 0x07, 0x64},
                              Bytes{0x39, 0x90, 0x3D, 0x40}, Bytes{0x29, 0x80, 0x3C, 0x00}, Bytes{0x09, 0x90}})),
            SIM_USB_ACK);
  runFor(5);
  EXPECT_EQ(wordsOf(streamFrom(kMidi)), (std::vector<uint32_t>{0x20903C40u, 0x21B00764u, 0x23803C00u}));
  EXPECT_EQ(dinBytes(), (Bytes{0x80, 0x3C, 0x00}));
  // Reception was re-armed.
  EXPECT_EQ(hostSends({0x0F, 0xF8, 0x00, 0x00}), SIM_USB_ACK);
  EXPECT_EQ(wordsOf(streamFrom(kMidi)).back(), 0x10F80000u);
}

TEST_F(USB_MIDI, GroupsLeaveOnTheirCablesAndGroupFiveIsRefused) {
  // Closed until the host selects the configuration.
  EXPECT_EQ(toHost({0x20903C40u}), USBD_MIDI_RESULT_REFUSED);
  start();
  EXPECT_EQ(USBD_MIDI_GetTxState(), USBD_MIDI_TX_IDLE);
  const std::vector<std::pair<uint32_t, Bytes>> cases = {
      {0x20903C40u, {0x09, 0x90, 0x3C, 0x40}}, {0x21903C40u, {0x19, 0x90, 0x3C, 0x40}},
      {0x22903C40u, {0x29, 0x90, 0x3C, 0x40}}, {0x23903C40u, {0x09, 0x90, 0x3C, 0x40}},
      {0x24903C40u, {0x09, 0x90, 0x3C, 0x40}},
  };
  for (const auto &[word, packet] : cases) {
    EXPECT_EQ(toHost({word}), 0) << std::hex << word;
    EXPECT_EQ(hostReads(), packet) << std::hex << word;
  }
  EXPECT_EQ(USBD_MIDI_GetTxState(), USBD_MIDI_TX_IDLE);
  EXPECT_EQ(toHost({0x25903C40u}), USBD_MIDI_RESULT_REFUSED);
  EXPECT_EQ(toHost({0x40903C40u, 0x80000000u}), 1);  // a MIDI 2.0 note has no MIDI 1.0 packet
  EXPECT_EQ(hostReads(), Bytes{});
  // Words queued while a transfer is under way leave together in the next one.
  EXPECT_EQ(toHost({0x20903C40u}), 0);
  EXPECT_EQ(toHost({0x21903C40u}), 0);
  EXPECT_EQ(toHost({0x10F80000u}), 0);
  EXPECT_EQ(hostReads(), concat({Bytes{0x09, 0x90, 0x3C, 0x40}, Bytes{0x19, 0x90, 0x3C, 0x40}, Bytes{0x0F, 0xF8, 0, 0}}));
}

TEST_F(USB_MIDI, AlternateSettingOneOnlyInTheMidi2ModeAndItsChangeFlushesTheBurstBuffer) {
  start();
  EXPECT_EQ(setInterface(1), SIM_USB_STALL);
  SimUsb_vDetach();
  USBD_MIDI_vSetOpMode(USBD_MIDI_OP_MODE_MIDI2);
  usbConfigure();
  Bytes blocks(64);
  SimUsbSetup request{0x81, 6, 0x2601, 1, 64};
  uint32_t length = 0;
  ASSERT_EQ(SimUsb_eControl(&request, blocks.data(), &length), SIM_USB_ACK);
  ASSERT_EQ(length, 57u);
  EXPECT_EQ(Bytes(blocks.begin(), blocks.begin() + 5), (Bytes{0x05, 0x26, 0x01, 0x39, 0x00}));
  EXPECT_EQ(Bytes(blocks.begin() + 44, blocks.begin() + 57),
            (Bytes{0x0D, 0x26, 0x02, 0x04, 0x01, 0x03, 0x01, 0x0E, 0x01, 0x01, 0x00, 0x00, 0x00}));
  request.wValue = 0x2602;
  EXPECT_EQ(SimUsb_eControl(&request, blocks.data(), &length), SIM_USB_STALL);
  EXPECT_EQ(usbRequest(0x21, 1, 0, 1), SIM_USB_STALL);  // class requests stall

  EXPECT_EQ(toHost({0x20903C40u}), 0);  // sent at once
  EXPECT_EQ(toHost({0x21903C40u}), 0);  // queued
  EXPECT_EQ(setInterface(2), SIM_USB_STALL);
  ASSERT_EQ(setInterface(1), SIM_USB_ACK);
  Bytes alternate(1);
  SimUsbSetup get{0x81, 10, 0, 1, 1};
  ASSERT_EQ(SimUsb_eControl(&get, alternate.data(), &length), SIM_USB_ACK);
  EXPECT_EQ(alternate, Bytes{1});
  // UMPs leave as they are, whatever their group and length; the packet
  // under way during the change still leaves whole.
  EXPECT_EQ(toHost({0x42903C40u, 0xFFFF0000u}), 0);
  EXPECT_EQ(toHost({0x25903C40u}), 0);
  EXPECT_EQ(hostReads(), concat({Bytes{0x09, 0x90, 0x3C, 0x40}, umpBytes({0x42903C40u, 0xFFFF0000u, 0x25903C40u})}));
  // The idle callback left with the first configuration and came back.
  EXPECT_EQ(linesContaining("USB MIDI callback"), 0u);
}

TEST_F(USB_MIDI, UmpsFromTheHostAreWalkedByLengthAndATruncatedOneIsDropped) {
  start(USBD_MIDI_OP_MODE_MIDI2);
  ASSERT_EQ(setInterface(1), SIM_USB_ACK);
  ASSERT_EQ(hostSends(umpBytes({0x20903C40u, 0x40903C00u, 0x80000000u, 0x23803C00u, 0x50010203u, 0x04050607u})),
            SIM_USB_ACK);
  runFor(5);
  EXPECT_EQ(wordsOf(streamFrom(kMidi)), (std::vector<uint32_t>{0x20903C40u, 0x40903C00u, 0x80000000u, 0x23803C00u}));
  EXPECT_EQ(dinBytes(), (Bytes{0x80, 0x3C, 0x00}));
  EXPECT_EQ(linesContaining("USB MIDI: Expected UMP length: 16, received 8."), 1u);
  EXPECT_EQ(hostSends(umpBytes({0x10F80000u})), SIM_USB_ACK);
  EXPECT_EQ(wordsOf(streamFrom(kMidi)).back(), 0x10F80000u);
}

TEST_F(USB_MIDI, AChunkOfWholePacketsIsFollowedByAZeroLengthPacket) {
  start(USBD_MIDI_OP_MODE_MIDI2);
  ASSERT_EQ(setInterface(1), SIM_USB_ACK);
  ASSERT_EQ(toHost({0x10F80000u}), 0);  // under way: the next 512 bytes wait
  for (uint32_t i = 0; i < 128; ++i) {
    ASSERT_EQ(toHost({0x20903C00u + i}), 0);
  }
  Bytes chunk(USBD_MIDI_BURST_SIZE);
  uint32_t length = 0;
  ASSERT_EQ(SimUsb_eIn(0x81, chunk.data(), USBD_MIDI_BURST_SIZE, &length), SIM_USB_ACK);
  EXPECT_EQ(length, 4u);
  const uint32_t zeroLengthBefore = SimUsb_uGetZeroLengthPackets(0x81);
  ASSERT_EQ(SimUsb_eIn(0x81, chunk.data(), USBD_MIDI_BURST_SIZE, &length), SIM_USB_ACK);
  EXPECT_EQ(length, 512u);
  ASSERT_EQ(SimUsb_eIn(0x81, chunk.data(), USBD_MIDI_BURST_SIZE, &length), SIM_USB_ACK);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(SimUsb_uGetZeroLengthPackets(0x81), zeroLengthBefore + 1);
  EXPECT_EQ(SimUsb_eIn(0x81, chunk.data(), USBD_MIDI_BURST_SIZE, &length), SIM_USB_NAK);
  EXPECT_EQ(USBD_MIDI_GetTxState(), USBD_MIDI_TX_IDLE);
}

TEST_F(USB_MIDI, TheHostIsHeldOffWhileTheDinOutputIsFullAndResumedFromIdle) {
  start();
  const uint8_t message[3] = {0x90, 0x3C, 0x40};
  for (int i = 0; i < 190; ++i) {
    ASSERT_EQ(MIDI_Jack_Out_iAppend(message, 3), 0);
  }
  ASSERT_NE(ROUTING_MIDI_eGetStatusBuffersRx(), 0);
  ASSERT_EQ(hostSends({0x29, 0x80, 0x3C, 0x00}), SIM_USB_ACK);
  EXPECT_EQ(hostSends({0x29, 0x80, 0x3D, 0x00}), SIM_USB_NAK);
  runFor(250);  // the DIN output drains
  ASSERT_EQ(ROUTING_MIDI_eGetStatusBuffersRx(), 0);
  EXPECT_EQ(hostSends({0x29, 0x80, 0x3D, 0x00}), SIM_USB_ACK);
  runFor(5);
  const Bytes din = dinBytes();
  ASSERT_GE(din.size(), 6u);
  EXPECT_EQ(Bytes(din.end() - 6, din.end()), (Bytes{0x80, 0x3C, 0x00, 0x80, 0x3D, 0x00}));
}

TEST_F(USB_MIDI, DinInputReachesTheHostOnCableTwo) {
  start();
  for (uint8_t byte : {0x90, 0x3C, 0x40, 0x3C, 0x00}) {
    Sim_vDinReceive(Sim_uGetNowUs() + 400, byte);
    runFor(0.5);
  }
  runFor(2);
  EXPECT_EQ(hostReads(), concat({Bytes{0x29, 0x90, 0x3C, 0x40}, Bytes{0x29, 0x90, 0x3C, 0x00}}));
  EXPECT_EQ(linesContaining("Routing error"), 0u);
}

// The ring never hands out or overwrites words still queued or being sent,
// and never splits a packet across its end.
TEST_F(USB_MIDI, TheBurstBufferKeepsQueuedAndInFlightWordsAcrossTheWrap) {
  USBD_MIDI_Burst_vFlush();
  uint32_t next = 0;
  auto append = [&next](uint32_t bytes) {
    std::vector<uint32_t> words(bytes / 4);
    for (uint32_t &word : words) {
      word = next++;
    }
    int32_t result = USBD_MIDI_Burst_eAppend(words.data(), bytes);
    if (result != 0) {
      next -= bytes / 4;
    }
    return result;
  };
  auto take = [] {
    const uint8_t *chunk = nullptr;
    uint32_t length = USBD_MIDI_Burst_uTakeChunk(&chunk);
    std::vector<uint32_t> words(length / 4);
    if (length != 0) {
      std::memcpy(words.data(), chunk, length);
    }
    return words;
  };
  auto run = [](uint32_t from, uint32_t count) {
    std::vector<uint32_t> words(count);
    std::iota(words.begin(), words.end(), from);
    return words;
  };
  ASSERT_EQ(append(1000), 0);
  EXPECT_EQ(take(), run(0, 250));  // in flight: [0, 1000)
  ASSERT_EQ(append(1000), 0);
  ASSERT_EQ(append(40), 0);  // up to 8 bytes before the end
  EXPECT_EQ(append(16), USBD_MIDI_RESULT_REFUSED);  // would wrap onto the words being sent
  EXPECT_EQ(take(), run(250, 260));  // the first chunk was sent
  ASSERT_EQ(append(16), 0);   // wraps
  EXPECT_EQ(append(984), USBD_MIDI_RESULT_REFUSED);  // would reach the chunk being sent
  ASSERT_EQ(append(976), 0);
  EXPECT_EQ(take(), run(510, 248));
  EXPECT_EQ(take(), std::vector<uint32_t>{});
  // Full to its last byte: nothing more until a chunk was sent.
  USBD_MIDI_Burst_vFlush();
  next = 0;
  ASSERT_EQ(append(USBD_MIDI_BURST_SIZE), 0);
  EXPECT_EQ(append(4), USBD_MIDI_RESULT_REFUSED);
  EXPECT_EQ(take(), run(0, 512));
  EXPECT_EQ(append(4), USBD_MIDI_RESULT_REFUSED);
  EXPECT_EQ(take(), std::vector<uint32_t>{});
  ASSERT_EQ(append(4), 0);
  EXPECT_EQ(take(), run(512, 1));
}

// An interrupt arriving while a task's append copies its words neither takes
// a chunk holding words not yet copied nor puts its own UMP before the
// task's; the task's commit lets both out in order.
TEST_F(USB_MIDI, AnAppendInterruptedWhileItCopiesKeepsItsWordsAndTheirOrder) {
  USBD_MIDI_Burst_vFlush();
  static uint32_t takenMeanwhile;
  static int32_t appendedMeanwhile;
  takenMeanwhile = 99;
  appendedMeanwhile = 99;
  Sim_vInterruptWhenEnabled([] {
    const uint8_t *chunk = nullptr;
    takenMeanwhile = USBD_MIDI_Burst_uTakeChunk(&chunk);
    const uint32_t interrupts[2] = {0x20903C40u, 0x20803C00u};
    appendedMeanwhile = USBD_MIDI_Burst_eAppend(interrupts, sizeof interrupts);
  });
  const uint32_t tasks[4] = {0x50000102u, 0x03040506u, 0x0708090Au, 0x0B0C0D0Eu};
  ASSERT_EQ(USBD_MIDI_Burst_eAppend(tasks, sizeof tasks), 0);
  EXPECT_EQ(takenMeanwhile, 0u);
  EXPECT_EQ(appendedMeanwhile, 0);
  const uint8_t *chunk = nullptr;
  const uint32_t length = USBD_MIDI_Burst_uTakeChunk(&chunk);
  ASSERT_EQ(length, 24u);
  std::vector<uint32_t> words(6);
  std::memcpy(words.data(), chunk, length);
  EXPECT_EQ(words, (std::vector<uint32_t>{0x50000102u, 0x03040506u, 0x0708090Au, 0x0B0C0D0Eu, 0x20903C40u,
                                          0x20803C00u}));
}

}  // namespace
}  // namespace m4_test
