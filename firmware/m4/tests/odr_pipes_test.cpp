// The host-data pipes between the simulator's USB host and its Linux: Sync
// OUT and IN over "rpmsg-vq-odr", Async OUT into the buffers Linux lends over
// "rpmsg-sdb-channel", and the main stage's host-connection reports.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

extern "C" {
#include "intercore/intercore_control_commands_out.h"
#include "odr/intercore_odr_async_out_fsm.h"
#include "odr/intercore_odr_pipes.h"
#include "odr/intercore_odr_sync_in_fsm.h"
#include "odr/intercore_odr_sync_in_guard.h"
#include "odr/intercore_odr_sync_out_fsm.h"
#include "usb/usbd_odr_if.h"
}

namespace m4_test {
namespace {

constexpr uint8_t kSyncOut = 0x03;
constexpr uint8_t kSyncIn = 0x83;
constexpr uint8_t kAsyncOut = 0x04;
constexpr uint32_t kBufferSize = 512;

uint32_t bufferAddress(uint32_t index) { return SIM_SHARED_MEMORY_BASE + index * kBufferSize; }

Bytes sdbMessage(uint32_t type, uint32_t word1, uint32_t word2, uint32_t word3) {
  return concat({u32le(type), u32le(word1), u32le(word2), u32le(word3)});
}

Bytes pattern(size_t length, uint8_t seed) {
  Bytes bytes(length);
  std::iota(bytes.begin(), bytes.end(), seed);
  return bytes;
}

// One frame of the host protocol: a 4-byte little-endian length, then that
// many bytes.
Bytes frame(size_t length, uint8_t seed) { return concat({u32le(static_cast<uint32_t>(length)), pattern(length, seed)}); }

#define ODR_PIPES M4_SUITE(OdrPipes)
class ODR_PIPES : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
  }

  // The device configured by the host and the pipes told, as the main stage
  // does once the configuration has held.
  static void hostConnects() {
    usbConfigure();
    ODR_vNotifyHostConnection(true);
    runFor(1);
  }

  static SimUsbResult hostSends(uint8_t endpoint, const Bytes &bytes) {
    SimUsbResult result = SimUsb_eOut(endpoint, bytes.data(), static_cast<uint32_t>(bytes.size()));
    runFor(1);
    return result;
  }

  // Linux's registrations, eight to a message, indices from..to-1.
  static void registerBuffers(uint32_t from = 0, uint32_t to = 128) {
    for (uint32_t first = from; first < to; first += 8) {
      Bytes messages;
      for (uint32_t index = first; index < std::min(first + 8, to); ++index) {
        const Bytes one = sdbMessage(1, index, bufferAddress(index), kBufferSize);
        messages.insert(messages.end(), one.begin(), one.end());
      }
      ASSERT_TRUE(linuxSend(kSdb, messages));
      runFor(1);
    }
  }

  static void giveBack(uint32_t index) {
    ASSERT_TRUE(linuxSend(kSdb, sdbMessage(3, 0, bufferAddress(index), 0)));
    runFor(1);
  }

  // The type-2 messages the coprocessor sent, as {index, address, bytes}.
  static std::vector<std::vector<uint32_t>> filled() {
    std::vector<std::vector<uint32_t>> reports;
    const std::vector<uint32_t> words = wordsOf(streamFrom(kSdb));
    for (size_t i = 0; i + 4 <= words.size(); i += 4) {
      EXPECT_EQ(words[i], 2u);
      reports.push_back({words[i + 1], words[i + 2], words[i + 3]});
    }
    return reports;
  }

  static Bytes sharedMemory(uint32_t address, size_t length) {
    const uint8_t *bytes = Sim_puSharedMemory(address);
    return Bytes(bytes, bytes + length);
  }
};

// The Sync pipes start once the host is connected and Linux has opened the
// channel, in either order.
TEST_F(ODR_PIPES, SyncPipesStartInEitherOrder) {
  for (bool linuxFirst : {true, false}) {
    SCOPED_TRACE(linuxFirst ? "Linux first" : "host first");
    SetUp();
    if (linuxFirst) {
      linuxOpen(kOdr);
      EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_LINUX_OPEN);
      EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_LINUX_OPEN);
      hostConnects();
    } else {
      hostConnects();
      EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_HOST);
      EXPECT_EQ(hostSends(kSyncOut, {1}), SIM_USB_NAK);  // not armed yet
      linuxOpen(kOdr);
    }
    EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_RUNNING);
    EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_IDLE);

    const Bytes toLinux = pattern(300, 7);
    ASSERT_EQ(hostSends(kSyncOut, toLinux), SIM_USB_ACK);
    ASSERT_EQ(hostSends(kSyncOut, {0xAB}), SIM_USB_ACK);  // re-armed after each packet
    EXPECT_EQ(streamFrom(kOdr), concat({toLinux, {0xAB}}));

    const Bytes toHost = pattern(100, 40);
    ASSERT_TRUE(linuxSend(kOdr, toHost));
    runFor(1);
    EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);  // copied: Linux's buffer is back at once
    EXPECT_EQ(usbIn(kSyncIn), toHost);
    runFor(1);
    EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_IDLE);
    EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
  }
}

// With the renderer not reading, the computer is held off by NAKs once more
// than 512 bytes wait, and nothing is lost.
TEST_F(ODR_PIPES, SyncOutHoldsTheHostOffWhileLinuxIsBehind) {
  linuxOpen(kOdr);
  hostConnects();
  SimRpmsg_vSetLinuxReading(false);
  Bytes sent;
  int packets = 0;
  for (; packets < 100; ++packets) {
    const Bytes packet = pattern(512, static_cast<uint8_t>(packets));
    if (hostSends(kSyncOut, packet) != SIM_USB_ACK) {
      break;
    }
    sent.insert(sent.end(), packet.begin(), packet.end());
  }
  ASSERT_LT(packets, 100);
  EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_PAUSED);

  SimRpmsg_vSetLinuxReading(true);
  runFor(5);
  EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_RUNNING);
  ASSERT_EQ(hostSends(kSyncOut, {0x42}), SIM_USB_ACK);
  sent.push_back(0x42);
  runFor(5);
  EXPECT_EQ(streamFrom(kOdr), sent);
}

// Linux's data while no host is connected is dropped with a warning; with
// the host, a piece goes out in place from Linux's buffer.
TEST_F(ODR_PIPES, SyncInDropsDataWithoutHostAndSendsACopyWithIt) {
  linuxOpen(kOdr);
  ASSERT_TRUE(linuxSend(kOdr, frame(3, 1)));
  runFor(1);
  EXPECT_EQ(linesContaining("[WARN ]ODR Sync In: Received message when USB not ready."), 1u);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);

  hostConnects();
  const Bytes piece = frame(492, 1);  // the largest rpmsg payload
  ASSERT_TRUE(linuxSend(kOdr, piece));
  runFor(1);
  EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_SENDING);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(usbIn(kSyncIn), piece);
  runFor(1);
  EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_IDLE);
  EXPECT_EQ(SimUsb_uGetZeroLengthPackets(kSyncIn), 0u);
}

// The class ends a transfer of whole packets with a zero-length packet
// before it reports the completion.
TEST_F(ODR_PIPES, SyncInTransferOfWholePacketsEndsWithAZeroLengthPacket) {
  usbConfigure();
  Sch_vLockTask(ODR_SYNC_IN_PRIORITY);  // the completion stays queued
  static const Bytes transfer = pattern(1024, 0);
  ASSERT_EQ(ODR_DataTXSync(transfer.data(), static_cast<uint32_t>(transfer.size())), 0u);
  EXPECT_EQ(ODR_DataTXSync(transfer.data(), 1u), 1u);  // busy
  EXPECT_EQ(usbIn(kSyncIn), transfer);
  EXPECT_EQ(ODR_uGetTxState(), USBD_ODR_TX_BUSY);
  EXPECT_EQ(usbIn(kSyncIn), Bytes{});
  EXPECT_EQ(SimUsb_uGetZeroLengthPackets(kSyncIn), 1u);
  EXPECT_EQ(ODR_uGetTxState(), USBD_ODR_TX_IDLE);
}

// A transfer the class refuses, or one cut short, drops that piece and the
// pipe goes on with the next; a disconnection resets the pipes.
TEST_F(ODR_PIPES, RefusedOrShortSyncInTransfersLeaveThePipeWorking) {
  linuxOpen(kOdr);
  hostConnects();
  ASSERT_TRUE(linuxSend(kOdr, frame(3, 1)));
  runFor(1);
  ASSERT_EQ(ODR_uGetTxState(), USBD_ODR_TX_BUSY);

  // The host resets the bus while the transfer waits: the class stops.
  ASSERT_EQ(SimUsb_eAttach(PORT_USB_SPEED_HIGH), SIM_USB_ACK);
  ASSERT_TRUE(linuxSend(kOdr, frame(2, 4)));
  runFor(1);
  EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_SENDING);
  ODR_vNotifyHostConnection(false);  // the main stage's report
  runFor(1);
  EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_LINUX_OPEN);
  EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_LINUX_OPEN);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);

  // A start the class refuses (not configured) drops the piece.
  ODR_vNotifyHostConnection(true);
  runFor(1);
  ASSERT_TRUE(linuxSend(kOdr, frame(1, 6)));
  runFor(1);
  EXPECT_EQ(linesContaining("[WARN ]ODR Sync In: USB transfer refused."), 1u);
  EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_IDLE);

  // A completion that does not match the piece is logged, the piece dropped.
  ASSERT_EQ(usbRequest(0x00, 5, 7, 0), SIM_USB_ACK);
  ASSERT_EQ(usbRequest(0x00, 9, 1, 0), SIM_USB_ACK);
  const Bytes shortOne = frame(3, 7);
  ASSERT_TRUE(linuxSend(kOdr, shortOne));
  runFor(1);
  ASSERT_EQ(Sch_ePostEvent(ODR_SYNC_IN_PRIORITY, ODR_SYNC_IN_SIGNAL_USB_TX_COMPLETE, 2), SCH_OK);
  runFor(1);
  EXPECT_EQ(linesContaining("[ERR  ]ODR Sync In: 2 of 7 bytes sent."), 1u);
  EXPECT_EQ(eStateODRSyncInFSM, ODR_SYNC_IN_STATE_IDLE);
  EXPECT_EQ(usbIn(kSyncIn), shortOne);
  runFor(1);
  ASSERT_TRUE(linuxSend(kOdr, frame(1, 10)));
  runFor(1);
  EXPECT_EQ(ODR_SyncIn_uGetPiecesHeld(), 1u);
}

// A computer that stops reading 0x83 keeps the piece on USB; once it has
// waited too long, what is held behind it goes and every frame is dropped
// whole. Read again, the pipe goes on at the next frame. Linux's buffers
// come back at once throughout, also within the first second.
TEST_F(ODR_PIPES, SyncInDropsWholeFramesWhileTheComputerDoesNotRead) {
  linuxOpen(kOdr);
  hostConnects();
  const Bytes onUsb = frame(100, 1);
  ASSERT_TRUE(linuxSend(kOdr, onUsb));
  runFor(1);
  const Bytes behind = frame(1200, 2);  // three messages, held while the computer may still read
  ASSERT_EQ(linuxWrite(kOdr, behind), behind.size());
  runFor(ODR_SYNC_IN_STALL_MS - 10);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(ODR_SyncIn_uGetPiecesHeld(), 4u);
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), 0u);

  runFor(20);
  EXPECT_EQ(ODR_SyncIn_uGetPiecesHeld(), 1u);
  EXPECT_EQ(linesContaining("[WARN ]ODR Sync In: computer not reading, frames dropped."), 1u);
  for (uint8_t i = 0; i < 30; ++i) {
    ASSERT_TRUE(linuxSend(kOdr, frame(40, i)));
    runFor(1);
  }
  const Bytes cut = frame(600, 3);  // its first message while the computer does not read
  ASSERT_TRUE(linuxSend(kOdr, Bytes(cut.begin(), cut.begin() + 496)));
  runFor(1);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(ODR_SyncIn_uGetPiecesHeld(), 1u);
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), 32u);

  EXPECT_EQ(usbIn(kSyncIn), onUsb);
  runFor(1);
  EXPECT_EQ(linesContaining("[WARN ]ODR Sync In: computer reading again, 32 frames dropped."), 1u);
  const Bytes next = frame(10, 4);
  ASSERT_TRUE(linuxSend(kOdr, Bytes(cut.begin() + 496, cut.end())));
  ASSERT_TRUE(linuxSend(kOdr, next));
  runFor(1);
  EXPECT_EQ(usbIn(kSyncIn), next);
  runFor(ODR_SYNC_IN_STALL_MS);
  EXPECT_EQ(linesContaining("ODR Sync In: computer reading slowly"), 0u);  // the stall's line told
}

// What the computer's parser makes of Sync IN: the frames cut by their
// length words from every byte read until the pipe has nothing more, and
// the bytes of a frame not yet whole.
struct ComputerView {
  std::vector<Bytes> frames;
  Bytes unfinished;
};

ComputerView readSyncIn(Bytes readBefore = {}) {
  const auto runFor = [](uint32_t milliseconds) { Sim_vRunUntil(Sim_uGetNowUs() + milliseconds * 1000u); };
  ComputerView view{{}, std::move(readBefore)};
  for (int quiet = 0; quiet < 3; ++quiet) {
    runFor(1);
    for (Bytes chunk = usbIn(kSyncIn); !chunk.empty(); chunk = usbIn(kSyncIn)) {
      view.unfinished.insert(view.unfinished.end(), chunk.begin(), chunk.end());
      quiet = 0;
      runFor(1);
    }
  }
  for (;;) {
    const Bytes &rest = view.unfinished;
    if (rest.size() < 4) {
      break;
    }
    const size_t length = rest[0] | rest[1] << 8 | rest[2] << 16 | static_cast<size_t>(rest[3]) << 24;
    if (rest.size() < 4 + length) {
      break;
    }
    view.frames.emplace_back(rest.begin(), rest.begin() + 4 + static_cast<ptrdiff_t>(length));
    view.unfinished.erase(view.unfinished.begin(), view.unfinished.begin() + 4 + static_cast<ptrdiff_t>(length));
  }
  return view;
}

// The frame that follows a cut frame: the filler's one byte.
const Bytes kCutMark{1, 0, 0, 0, ODR_SYNC_IN_FILLER};

// The frame as the computer gets it once cut after `kept` of its bytes:
// the announced length, filled up with filler (the cut mark follows).
Bytes completed(const Bytes &sent, size_t kept) {
  Bytes bytes(sent.begin(), sent.begin() + static_cast<ptrdiff_t>(kept));
  bytes.resize(sent.size(), ODR_SYNC_IN_FILLER);
  return bytes;
}

// The frames of `frames` as one stream in Linux's messages of these sizes
// (the last runs to the end).
std::vector<Bytes> messagesOf(const std::vector<Bytes> &frames, const std::vector<size_t> &sizes) {
  Bytes stream;
  for (const Bytes &one : frames) {
    stream.insert(stream.end(), one.begin(), one.end());
  }
  std::vector<Bytes> messages;
  size_t at = 0;
  for (size_t i = 0; at < stream.size(); ++i) {
    const size_t size = i < sizes.size() ? sizes[i] : 496;
    messages.emplace_back(stream.begin() + static_cast<ptrdiff_t>(at),
                          stream.begin() + static_cast<ptrdiff_t>(std::min(at + size, stream.size())));
    at += size;
  }
  return messages;
}

// A frame cut while the computer does not read: `before` of Linux's messages
// arrive before the pipe takes the computer for one that does not read, the
// rest after. What a stalled pipe keeps goes first, then the cut frame is
// filled up to its length, and the next frame, sent once the computer reads
// again, arrives whole behind it: the computer's parser stays in step.
struct StalledCut {
  const char *name;
  std::vector<size_t> frameLengths;
  std::vector<size_t> messageSizes;
  size_t before;
  size_t cutFrame;
  size_t keptOfIt;  // bytes of the cut frame before the filler, its length word counted
};

#define ODR_PIPES_CUT M4_SUITE(OdrPipesCut)
class ODR_PIPES_CUT : public ODR_PIPES, public ::testing::WithParamInterface<StalledCut> {};

TEST_P(ODR_PIPES_CUT, TheComputerGetsTheCutFrameFilledUpAndTheNextOneWhole) {
  const StalledCut &cut = GetParam();
  linuxOpen(kOdr);
  hostConnects();
  std::vector<Bytes> frames;
  for (size_t i = 0; i < cut.frameLengths.size(); ++i) {
    frames.push_back(frame(cut.frameLengths[i], static_cast<uint8_t>(i + 1)));
  }
  const std::vector<Bytes> messages = messagesOf(frames, cut.messageSizes);
  for (size_t i = 0; i <= messages.size(); ++i) {
    if (i == cut.before) {
      runFor(ODR_SYNC_IN_STALL_MS + 1);
    }
    if (i < messages.size()) {
      ASSERT_TRUE(linuxSend(kOdr, messages[i])) << i;
      runFor(1);
    }
  }
  EXPECT_LE(ODR_SyncIn_uGetPiecesHeld(), ODR_SYNC_IN_HELD_STALLED);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), cut.frameLengths.size() - cut.cutFrame);

  Bytes readFirst = usbIn(kSyncIn);
  runFor(1);
  const Bytes next = frame(30, 9);
  ASSERT_TRUE(linuxSend(kOdr, next));
  const ComputerView view = readSyncIn(std::move(readFirst));
  std::vector<Bytes> expected(frames.begin(), frames.begin() + static_cast<ptrdiff_t>(cut.cutFrame));
  expected.push_back(completed(frames[cut.cutFrame], cut.keptOfIt));
  expected.push_back(kCutMark);
  expected.push_back(next);
  EXPECT_EQ(view.frames, expected);
  EXPECT_TRUE(view.unfinished.empty());
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), cut.frameLengths.size() - cut.cutFrame);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ODR_PIPES_CUT,
    ::testing::Values(
        // Kept as it arrives up to what a stalled pipe holds.
        StalledCut{"FrameLongerThanAStalledPipeHolds", {496 * 8 - 4}, {}, 1, 0, 496 * ODR_SYNC_IN_HELD_STALLED},
        // More of it already held when the stall begins: the rest is given back.
        StalledCut{"MoreOfTheFrameOnUsbHeldThanAStalledPipeKeeps", {496 * 8 - 4}, {}, 6, 0,
                   496 * ODR_SYNC_IN_HELD_STALLED},
        // The cut falls inside the next frame's length word: its other two
        // bytes, from the message after the cut, still go, then the filler.
        StalledCut{"CutInsideALengthWordAsItArrives", {1600, 900}, {496, 496, 496, 118}, 1, 1, 4},
        StalledCut{"CutInsideALengthWordWhenTheStallBegins", {1600, 900}, {496, 496, 496, 118}, 6, 1, 4}),
    [](const ::testing::TestParamInfo<StalledCut> &info) { return std::string(info.param.name); });

// The ring full while the computer reads: Linux waits with the next
// messages kept in its buffers, which are copied as the computer frees
// room, and a frame four times the ring arrives whole.
TEST_F(ODR_PIPES, SyncInMakesLinuxWaitForAComputerThatReads) {
  linuxOpen(kOdr);
  hostConnects();
  const Bytes longFrame = frame(ODR_SYNC_IN_RING_SIZE * 4, 5);
  const std::vector<Bytes> messages = messagesOf({longFrame}, {});
  Bytes read;
  size_t sent = 0;
  uint32_t fewestFree = 16;
  while (sent < messages.size() || SimRpmsg_uGetLinuxBuffersFree() != 16u || ODR_SyncIn_uGetPiecesHeld() != 0u) {
    for (int i = 0; i < 4 && sent < messages.size() && SimRpmsg_uGetLinuxBuffersFree() != 0u; ++i) {
      ASSERT_TRUE(linuxSend(kOdr, messages[sent++]));
    }
    runFor(1);
    fewestFree = std::min(fewestFree, SimRpmsg_uGetLinuxBuffersFree());
    const Bytes chunk = usbIn(kSyncIn);
    read.insert(read.end(), chunk.begin(), chunk.end());
    ASSERT_LT(read.size(), 2 * longFrame.size());
  }
  EXPECT_LT(fewestFree, 8u);  // Linux waited
  EXPECT_EQ(readSyncIn(read).frames, std::vector<Bytes>{longFrame});
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), 0u);
  EXPECT_EQ(linesContaining("ODR Sync In"), 0u) << Sim_pcGetTrace();
}

// The ring full and the computer leaving the pipe alone for the hold's
// bound: Linux's buffers come back, the frame is cut where the kept
// messages begin and filled up once the held pieces have gone, and the cut
// mark follows it.
TEST_F(ODR_PIPES, SyncInCutsAFrameOnceTheComputerLeavesThePipeAloneForTheHold) {
  linuxOpen(kOdr);
  hostConnects();
  constexpr size_t kFullPieces = ODR_SYNC_IN_RING_SIZE / 496;
  const Bytes longFrame = frame(496 * (kFullPieces + 4) - 4, 5);
  const std::vector<Bytes> messages = messagesOf({longFrame}, {});
  for (size_t i = 0; i < kFullPieces + 2; ++i) {
    ASSERT_TRUE(linuxSend(kOdr, messages[i])) << i;
    runFor(1);
  }
  ASSERT_LT(kFullPieces + 2, ODR_SYNC_IN_HOLD_MS);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 14u);
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), 0u);
  runFor(ODR_SYNC_IN_HOLD_MS);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(ODR_SyncIn_uGetPiecesHeld(), kFullPieces);
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), 1u);

  ComputerView view = readSyncIn();
  for (size_t i = kFullPieces + 2; i < messages.size(); ++i) {
    ASSERT_TRUE(linuxSend(kOdr, messages[i]));  // the rest of the cut frame goes too
    runFor(1);
  }
  const Bytes next = frame(30, 9);
  ASSERT_TRUE(linuxSend(kOdr, next));
  const ComputerView after = readSyncIn();
  view.frames.insert(view.frames.end(), after.frames.begin(), after.frames.end());
  EXPECT_EQ(view.frames, (std::vector<Bytes>{completed(longFrame, 496 * kFullPieces), kCutMark, next}));
  EXPECT_TRUE(after.unfinished.empty());
}

// A renderer restarted inside a frame: its kickoff cuts the frame it left
// unfinished, and the new renderer's first frame reaches the computer in
// step; a kickoff where a frame starts goes nowhere, and inside a frame
// without the silence its bytes are the frame's.
TEST_F(ODR_PIPES, SyncInFindsTheFramesOfARestartedRenderer) {
  linuxOpen(kOdr);
  hostConnects();
  const Bytes kickoff{ODR_SYNC_IN_KICKOFF_FIRST, 0};
  const Bytes unfinished = frame(1200, 1);
  ASSERT_TRUE(linuxSend(kOdr, Bytes(unfinished.begin(), unfinished.begin() + 496)));
  runFor(ODR_SYNC_IN_RESTART_SILENCE_MS);
  ASSERT_TRUE(linuxSend(kOdr, kickoff));
  const Bytes first = frame(20, 2);
  ASSERT_TRUE(linuxSend(kOdr, first));
  ComputerView view = readSyncIn();
  EXPECT_EQ(view.frames, (std::vector<Bytes>{completed(unfinished, 496), kCutMark, first}));

  ASSERT_TRUE(linuxSend(kOdr, kickoff));
  const Bytes second = frame(20, 3);
  ASSERT_TRUE(linuxSend(kOdr, second));
  view = readSyncIn();
  EXPECT_EQ(view.frames, std::vector<Bytes>{second});

  const Bytes endsLikeAKickoff = concat({u32le(494), pattern(492, 0), kickoff});
  ASSERT_TRUE(linuxSend(kOdr, Bytes(endsLikeAKickoff.begin(), endsLikeAKickoff.begin() + 496)));
  ASSERT_TRUE(linuxSend(kOdr, kickoff));
  view = readSyncIn();
  EXPECT_EQ(view.frames, std::vector<Bytes>{endsLikeAKickoff});
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), 1u);
}

// Small messages share the ring: as many as there are pieces fit, and the
// next frame finds no piece and is dropped whole.
TEST_F(ODR_PIPES, SyncInKeepsAPieceForEachSmallMessageUpToItsPieces) {
  linuxOpen(kOdr);
  hostConnects();
  for (uint8_t i = 0; i <= ODR_SYNC_IN_HELD_MAX; ++i) {
    ASSERT_TRUE(linuxSend(kOdr, frame(10, i)));
    runFor(1);
  }
  EXPECT_EQ(ODR_SyncIn_uGetPiecesHeld(), ODR_SYNC_IN_HELD_MAX);
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), 1u);
  const ComputerView view = readSyncIn();
  ASSERT_EQ(view.frames.size(), ODR_SYNC_IN_HELD_MAX);
  EXPECT_EQ(view.frames.back(), frame(10, ODR_SYNC_IN_HELD_MAX - 1));
}

// Whether `got` is one of the frames sent, whole or filled up after a cut.
bool sentWholeOrFilledUp(const Bytes &got, const std::vector<Bytes> &sent) {
  if (got == kCutMark) {
    return true;
  }
  for (const Bytes &one : sent) {
    if (one.size() == got.size()) {
      const auto differs = std::mismatch(one.begin(), one.end(), got.begin()).second;
      if (std::all_of(differs, got.end(), [](uint8_t byte) { return byte == ODR_SYNC_IN_FILLER; })) {
        return true;
      }
    }
  }
  return false;
}

// A computer that reads one transfer every 300 to 900 ms, never long enough
// to count as not reading, while Linux sends a frame every 20 ms, some of
// them three messages long: Linux's buffers are kept for no longer than
// the hold's bound at a time, so they stay free for its other channels;
// the frames that find no room are dropped whole or filled up and marked,
// the computer's parser reads every frame in step, and the log tells how
// many were dropped.
TEST_F(ODR_PIPES, ASlowReaderHoldsLinuxsBuffersOnlyBriefly) {
  linuxOpen(kOdr);
  hostConnects();
  std::vector<Bytes> sent;
  Bytes read;
  uint32_t longestKeptMs = 0;
  uint32_t keptMs = 0;
  const uint32_t paces[] = {300, 900, 550, 720, 410, 860, 330, 640};
  for (size_t transfer = 0; transfer < 12; ++transfer) {  // within the start-up's ten seconds
    const Bytes chunk = usbIn(kSyncIn);
    read.insert(read.end(), chunk.begin(), chunk.end());
    for (uint32_t waited = 0; waited < paces[transfer % 8]; ++waited) {
      if (waited % 20 == 0) {
        sent.push_back(frame(sent.size() % 5 == 0 ? 1200 : 40, static_cast<uint8_t>(sent.size())));
        ASSERT_EQ(linuxWrite(kOdr, sent.back()), sent.back().size());
      }
      runFor(1);
      keptMs = SimRpmsg_uGetLinuxBuffersFree() == 16u ? 0 : keptMs + 1;
      longestKeptMs = std::max(longestKeptMs, keptMs);
    }
  }
  EXPECT_GT(longestKeptMs, 0u);
  EXPECT_LE(longestKeptMs, ODR_SYNC_IN_HOLD_MS + 1);
  EXPECT_EQ(linesContaining("computer not reading"), 0u) << Sim_pcGetTrace();
  const ComputerView view = readSyncIn(read);
  EXPECT_TRUE(view.unfinished.empty());
  size_t whole = 0;
  for (size_t i = 0; i < view.frames.size(); ++i) {
    const Bytes &got = view.frames[i];
    ASSERT_TRUE(sentWholeOrFilledUp(got, sent)) << testing::PrintToString(got);
    const bool isWhole = std::find(sent.begin(), sent.end(), got) != sent.end();
    const bool marked = i + 1 < view.frames.size() && view.frames[i + 1] == kCutMark;
    if (got != kCutMark) {
      EXPECT_NE(isWhole, marked) << i;
    }
    whole += isWhole ? 1 : 0;
  }
  const uint32_t dropped = ODR_SyncIn_uGetFramesDropped();
  EXPECT_GT(dropped, 0u);
  EXPECT_EQ(whole + dropped, sent.size());
  EXPECT_GE(linesContaining("[WARN ]ODR Sync In: computer reading slowly, "), 1u);
  runFor(ODR_SYNC_IN_STALL_MS);  // the latest total is written within a second
  EXPECT_EQ(linesContaining("[WARN ]ODR Sync In: computer reading slowly, " + std::to_string(dropped) +
                            " frames dropped since start."),
            1u);
}

// A frame cut for a computer that does not read, and the computer
// unplugged: what it was owed goes with it. With no computer, Linux's
// messages are dropped as they arrive and its buffers stay free; the next
// computer, plugged in while Linux is inside a frame, gets Linux's bytes
// from the next frame on, and no line says the first one read again.
TEST_F(ODR_PIPES, AComputerUnpluggedMidFrameTakesWhatItWasOwed) {
  linuxOpen(kOdr);
  hostConnects();
  const std::vector<Bytes> cut = messagesOf({frame(496 * 6 - 4, 1)}, {});
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(linuxSend(kOdr, cut[i]));
    runFor(1);
  }
  runFor(ODR_SYNC_IN_STALL_MS + 1);
  ASSERT_TRUE(linuxSend(kOdr, cut[4]));  // cut here: every stalled piece taken
  runFor(1);
  ASSERT_EQ(ODR_SyncIn_uGetFramesDropped(), 1u);

  SimUsb_vDetach();
  ODR_vNotifyHostConnection(false);
  runFor(1);
  EXPECT_EQ(ODR_SyncIn_uGetPiecesHeld(), 0u);
  ASSERT_TRUE(linuxSend(kOdr, cut[5]));
  runFor(1);
  for (uint8_t i = 0; i < 20; ++i) {
    ASSERT_TRUE(linuxSend(kOdr, frame(40, i)));
    runFor(1);
  }
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(ODR_SyncIn_uGetPiecesHeld(), 0u);
  EXPECT_EQ(linesContaining("[WARN ]ODR Sync In: Received message when USB not ready."), 21u);

  const std::vector<Bytes> across = messagesOf({frame(700, 2)}, {});
  ASSERT_TRUE(linuxSend(kOdr, across[0]));
  runFor(1);
  hostConnects();
  ASSERT_TRUE(linuxSend(kOdr, across[1]));
  const Bytes first = frame(30, 3);
  ASSERT_TRUE(linuxSend(kOdr, first));
  const ComputerView view = readSyncIn();
  EXPECT_EQ(view.frames, std::vector<Bytes>{first});
  EXPECT_TRUE(view.unfinished.empty());
  EXPECT_EQ(linesContaining("computer reading again"), 0u);
  EXPECT_EQ(ODR_SyncIn_uGetFramesDropped(), 1u);
}

// Registration in order fills the ring; each transfer lands in Linux's
// buffer and is reported; a zero-length transfer re-arms the same buffer.
TEST_F(ODR_PIPES, AsyncOutReceivesIntoLinuxBuffersInOrder) {
  hostConnects();
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_HOST);
  registerBuffers(0, 127);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_HOST);
  registerBuffers(127, 128);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_RECEIVING);

  const Bytes first = pattern(1000, 3);  // two packets into a 512-byte buffer: the rest is dropped
  ASSERT_EQ(hostSends(kAsyncOut, Bytes(first.begin(), first.begin() + 300)), SIM_USB_ACK);
  ASSERT_EQ(hostSends(kAsyncOut, {}), SIM_USB_ACK);
  ASSERT_EQ(hostSends(kAsyncOut, {0x11, 0x22}), SIM_USB_ACK);
  EXPECT_EQ(sharedMemory(bufferAddress(0), 300), Bytes(first.begin(), first.begin() + 300));
  EXPECT_EQ(sharedMemory(bufferAddress(1), 2), (Bytes{0x11, 0x22}));
  EXPECT_EQ(filled(), (std::vector<std::vector<uint32_t>>{{0, bufferAddress(0), 300}, {1, bufferAddress(1), 2}}));
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

TEST_F(ODR_PIPES, AsyncOutRegistrationRefusesWrongIndicesBuffersOutsideTheWindowAndExtras) {
  registerBuffers(0, 4);
  ASSERT_TRUE(linuxSend(kSdb, concat({sdbMessage(1, 5, bufferAddress(5), kBufferSize),
                                      sdbMessage(1, 4, SIM_SHARED_MEMORY_BASE + SIM_SHARED_MEMORY_SIZE - 100, 512),
                                      sdbMessage(1, 4, 0x20000000u, 512), sdbMessage(1, 4, bufferAddress(4), 0),
                                      sdbMessage(9, 0, 0, 0)})));
  runFor(1);
  EXPECT_EQ(linesContaining("[ERR  ]Wrong buffer received index: 5 awaited index: 4"), 1u);
  EXPECT_EQ(linesContaining("[ERR  ]ODR Async: buffer 4 outside the shared memory"), 3u);
  EXPECT_EQ(linesContaining("[ERR  ]ODR Command Parser: Unknown command 00000009."), 1u);
  registerBuffers(4, 128);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_REGISTERED);
  ASSERT_TRUE(linuxSend(kSdb, sdbMessage(1, 128, bufferAddress(0), kBufferSize)));
  runFor(1);
  EXPECT_EQ(linesContaining("[ERR  ]Too many buffers. Max buffers: 128"), 1u);
}

// Buffers come back in the order they were filled: one out of order is
// refused and the pipe holds once every buffer is Linux's.
TEST_F(ODR_PIPES, AsyncOutGiveBackOrderAndAllBuffersInUse) {
  registerBuffers();
  hostConnects();
  for (uint32_t i = 0; i < 128; ++i) {
    ASSERT_EQ(hostSends(kAsyncOut, {static_cast<uint8_t>(i)}), SIM_USB_ACK) << i;
    if (i % 6 == 5) {
      runFor(2);  // Linux reads the messages as they come
    }
  }
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_ALL_USED);
  EXPECT_EQ(hostSends(kAsyncOut, {0xFF}), SIM_USB_NAK);
  EXPECT_EQ(filled().size(), 128u);

  giveBack(1);
  EXPECT_EQ(linesContaining("ODR Async: Pop buffer address mismatch. Expected: 0x10050000, received: 0x10050200."),
            1u);
  EXPECT_EQ(hostSends(kAsyncOut, {0xFF}), SIM_USB_NAK);
  giveBack(0);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_RECEIVING);
  ASSERT_EQ(hostSends(kAsyncOut, {0xFE, 0xFD}), SIM_USB_ACK);
  EXPECT_EQ(sharedMemory(bufferAddress(0), 2), (Bytes{0xFE, 0xFD}));
  EXPECT_EQ(filled().back(), (std::vector<uint32_t>{0, bufferAddress(0), 2}));
}

// While Linux does not read the messages (more than seven queued), the pipe
// does not re-arm; the empty queue resumes it.
TEST_F(ODR_PIPES, AsyncOutPausesWhileLinuxIsNotReadingTheMessages) {
  registerBuffers();
  hostConnects();
  SimRpmsg_vSetLinuxReading(false);
  int transfers = 0;
  for (; transfers < 40; ++transfers) {
    if (hostSends(kAsyncOut, {static_cast<uint8_t>(transfers)}) != SIM_USB_ACK) {
      break;
    }
  }
  ASSERT_LT(transfers, 40);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_PAUSED);
  SimRpmsg_vSetLinuxReading(true);
  runFor(5);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_RECEIVING);
  EXPECT_EQ(hostSends(kAsyncOut, {0x77}), SIM_USB_ACK);
  runFor(5);
  EXPECT_EQ(filled().size(), static_cast<size_t>(transfers + 1));
}

// A partial message stops the pipe; the next disconnection starts it over.
TEST_F(ODR_PIPES, AsyncOutPartialMessageStopsThePipeUntilTheHostReconnects) {
  registerBuffers();
  hostConnects();
  ASSERT_TRUE(linuxSend(kSdb, Bytes(20, 0)));
  runFor(1);
  EXPECT_EQ(linesContaining("[ERR  ]SDB: Partial message received. Not supported."), 1u);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_ERROR);

  ODR_vNotifyHostConnection(false);
  runFor(1);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_REGISTERED);
  ODR_vNotifyHostConnection(true);
  runFor(1);
  EXPECT_EQ(eStateODRAsyncOutFSM, ODR_ASYNC_OUT_STATE_RECEIVING);
  EXPECT_EQ(hostSends(kAsyncOut, {0x33}), SIM_USB_ACK);
  EXPECT_EQ(filled().size(), 1u);
}

// The main stage reports the host after 50 configured ticks and its loss at
// once, to Linux (control command 0) and to the pipes.
TEST_F(ODR_PIPES, MainStageDebouncesTheHostConnection) {
  linuxOpen(kCtrl);
  linuxOpen(kOdr);
  ASSERT_GT(runUntilMainState(MAIN_STATE_MAIN, us(12000), 1000), 0u);
  usbConfigure();
  const size_t before = messagesFrom(kCtrl).size();
  runFor(480);
  EXPECT_EQ(messagesFrom(kCtrl).size(), before);
  EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_LINUX_OPEN);
  runFor(30);
  ASSERT_EQ(messagesFrom(kCtrl).size(), before + 1);
  EXPECT_EQ(messagesFrom(kCtrl).back().bytes, controlFrame(0, {1}));
  EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_RUNNING);
  ASSERT_EQ(hostSends(kSyncOut, {5}), SIM_USB_ACK);

  SimUsb_vDetach();
  runFor(15);
  ASSERT_EQ(messagesFrom(kCtrl).size(), before + 2);
  EXPECT_EQ(messagesFrom(kCtrl).back().bytes, controlFrame(0, {0}));
  EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_LINUX_OPEN);
}

// A report Linux's channel cannot take is tried again at every tick; the
// pipes start only once it went out.
TEST_F(ODR_PIPES, MainStageRetriesAFailedHostReport) {
  linuxOpen(kCtrl);
  linuxOpen(kOdr);
  ASSERT_GT(runUntilMainState(MAIN_STATE_MAIN, us(12000), 1000), 0u);
  SimRpmsg_vSetLinuxReading(false);
  while (Intercore_Control_eStorePersistentDataRange(0, 256) == 0) {
  }
  while (Intercore_Control_eNotifyHostConnection(0) == 0) {
  }
  usbConfigure();
  runFor(600);
  EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_LINUX_OPEN);
  EXPECT_GE(linesContaining("[ERR  ]eSendCommandOut: send failed."), 2u + 10u);  // the fillers, then ticks 50-60

  SimRpmsg_vSetLinuxReading(true);
  runFor(30);
  EXPECT_EQ(eStateODRSyncOutFSM, ODR_SYNC_OUT_STATE_RUNNING);
  EXPECT_EQ(messagesFrom(kCtrl).back().bytes, controlFrame(0, {1}));
}

}  // namespace
}  // namespace m4_test
