// The channel set and the control channel, with the simulator's Linux.
#include <algorithm>
#include <string>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "intercore/intercore_control_commands_out.h"
#include "intercore/intercore_control_fsm.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "persistent/persistent_data.h"
#include "system/time_stamp.h"
#include "usb/usbd_composite_identity.h"
#include "usb/usbd_midi.h"
}

namespace m4_test {
namespace {

#define CONTROL_CHANNEL M4_SUITE(ControlChannel)
class CONTROL_CHANNEL : public LinkTest {
 protected:
  // Each test begins with the handshake done and the control channel opened from the Linux side,
  // so the frame parser is already waiting for a length field when the test body runs.
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
    linuxOpen(kCtrl);
  }

  // Gives one entry per message, with the time dropped. An entry equals a frame only while each
  // frame travels in a message of its own; where frames may be split or joined, the tests look at
  // the joined bytes instead.
  static std::vector<Bytes> framesToLinux() {
    std::vector<Bytes> frames;
    for (const LinuxMessage &message : messagesFrom(kCtrl)) {
      frames.push_back(message.bytes);
    }
    return frames;
  }
};

TEST_F(CONTROL_CHANNEL, TheHandshakeAnnouncesTheSixChannelsInOrder) {
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"rpmsg-vq-odr", 1024}, {"rpmsg-sdb-channel", 1025}, {"rpmsg-vq-ctrl", 1026},
      {"rpmsg-vq-hid", 1027}, {"rpmsg-vq-midi", 1028},     {"rpmsg-tty-channel", 1029},
  };
  EXPECT_EQ(announcements(), expected);
  EXPECT_EQ(eStateIntercoreControlFSM, INTERCORE_CONTROL_STATE_EXPECT_LENGTH);  // Linux's first message opened it
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

TEST_F(CONTROL_CHANNEL, APersistentImageSplitBy496BytesIsAppliedOnce) {
  Bytes image(PERSISTENT_DATA_SIZE, 0xFF);
  ByteOrder_vPutU32(&image[PERSISTENT_DATA_OFFSET_SERIAL_SEED], 0x12345678u);
  std::memcpy(&image[PERSISTENT_DATA_OFFSET_CHECK_CODE], "st32", 4);
  // The letters wrap after Z, so the 32nd is F (31 % 26 = 5). Like the seed and the check code,
  // they stand out from the 0xFF fill, so a misplaced byte shows in the comparison with the
  // mirror.
  for (size_t i = 0; i < 32; ++i) {
    image[288 + i] = static_cast<uint8_t>('A' + i % 26);
  }
  // Already set in the image that is sent, because the mirror is compared after the item has been
  // applied; with 0xFF left here the two would differ in this byte.
  image[PERSISTENT_DATA_OFFSET_POLY_AT + 90] = 125;  // what applying the compensation item writes
  const Bytes frame = controlFrame(0, image);
  // 8 bytes of header and 512 of image. The first piece of 496 bytes therefore ends after image
  // byte 487, and the parser has to carry its position over to the 24 bytes of the second.
  ASSERT_EQ(frame.size(), 520u);
  ASSERT_EQ(linuxWrite(kCtrl, frame), 520u);  // 496 + 24
  runFor(2);

  EXPECT_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_VALID);
  EXPECT_STREQ(USBD_COMPOSITE_pcGetSerialNumber(), "12345678");
  uint8_t *mirror = nullptr;
  uint32_t length = PERSISTENT_DATA_SIZE;
  ASSERT_EQ(PERSISTENT_DATA_iGetPtr(&mirror, 0, &length), 0);
  // The length was passed by address and is used as the call left it, so a range cut short would
  // fail here by its size.
  EXPECT_EQ(Bytes(mirror, mirror + length), image);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);  // both pieces consumed and given back
  EXPECT_EQ(eStateIntercoreControlFSM, INTERCORE_CONTROL_STATE_EXPECT_LENGTH);
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

TEST_F(CONTROL_CHANNEL, ASelfTestRequestIsAnsweredWithTheStageAndTheClock) {
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(1, u32le(0x0BADCAFE))));
  runFor(2);
  const std::vector<LinuxMessage> replies = messagesFrom(kCtrl);
  ASSERT_EQ(replies.size(), 1u);
  const Bytes &reply = replies[0].bytes;
  // An 8-byte header and three words: the stage as it was sent, the milliseconds and the
  // nanoseconds within the millisecond.
  ASSERT_EQ(reply.size(), 20u);
  EXPECT_EQ(ByteOrder_uGetU32(&reply[0]), 20u);
  EXPECT_EQ(ByteOrder_uGetU32(&reply[4]), 2u);
  EXPECT_EQ(ByteOrder_uGetU32(&reply[8]), 0x0BADCAFEu);
  // The time at which the coprocessor built the reply, from its SysTick.
  const uint64_t sentUs = replies[0].timeUs;
  // SysTick counts down from 208879 to 0 in each millisecond, so the elapsed part is subtracted. A
  // reply sent 250 us into a millisecond has used 250 x 208880 / 1000 = 52220 ticks, which leaves
  // 156659.
  const uint32_t sysTick = 208879u - static_cast<uint32_t>((sentUs % 1000u) * 208880u / 1000u);
  EXPECT_EQ(ByteOrder_uGetU32(&reply[12]), sentUs / 1000u);
  EXPECT_EQ(ByteOrder_uGetU32(&reply[16]), TimeStamp_uNanosecondsFromSysTick(sysTick));
  // Zero on both sides would satisfy the comparison above, so the fraction is also required to be
  // present.
  EXPECT_NE(ByteOrder_uGetU32(&reply[16]), 0u);
}

#define CONTROL_CHANNEL_BAD_LENGTH M4_SUITE(ControlChannelBadLength)
// The parameter is the length field of the bad frame. Deriving from the control channel fixture
// brings its set-up and framesToLinux along.
class CONTROL_CHANNEL_BAD_LENGTH : public CONTROL_CHANNEL, public testing::WithParamInterface<uint32_t> {};

TEST_P(CONTROL_CHANNEL_BAD_LENGTH, IsReportedAndTheNextMessageIsParsed) {
  // The bad frame, with a valid one behind it in the same message: dropped.
  ASSERT_TRUE(linuxSend(kCtrl, concat({u32le(GetParam()), u32le(1), u32le(7), controlFrame(1, u32le(8))})));
  runFor(2);
  const std::vector<std::string> lines = traceLines();
  ASSERT_EQ(lines.size(), 2u) << Sim_pcGetTrace();
  // The first 11 characters are the time stamp "[sssss.mmm]", which varies, so the comparison
  // starts at the level.
  EXPECT_EQ(lines[0].substr(11), "[ERR  ]Intercore_Control_vSizeParse: Invalid frame size.");
  EXPECT_EQ(lines[1].substr(11), "[ERR  ]vIntercoreControlFSMErrorHandler called; eState = 2, uSignal = 8");
  EXPECT_TRUE(framesToLinux().empty());

  // Nothing re-arms the parser between the two messages, so an answer shows that it recovered by
  // itself. The new stage 9 tells this reply from a late one to the dropped request, which carried
  // 8.
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(1, u32le(9))));
  runFor(2);
  ASSERT_EQ(framesToLinux().size(), 1u);
  EXPECT_EQ(ByteOrder_uGetU32(&framesToLinux()[0][8]), 9u);
  // The message with the bad frame must give its buffer back as well; one kept on the error path
  // would leave 15.
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
}

// Below the header, and above the largest frame.
INSTANTIATE_TEST_SUITE_P(Lengths, CONTROL_CHANNEL_BAD_LENGTH, testing::Values(4u, 1025u));

TEST_F(CONTROL_CHANNEL, FramesSharingAMessageAreHandledInOrder) {
  // A frame without payload runs no complete handler: command 1 of length 8
  // is not answered; the two requests behind it are, in order.
  ASSERT_TRUE(linuxSend(kCtrl, concat({controlFrame(1), controlFrame(1, u32le(1)), controlFrame(1, u32le(2))})));
  runFor(2);
  // Read as one stream, so that the test does not depend on whether the two replies share a
  // message.
  const Bytes stream = streamFrom(kCtrl);
  ASSERT_EQ(stream.size(), 40u);
  EXPECT_EQ(ByteOrder_uGetU32(&stream[8]), 1u);
  // The second reply starts at byte 20, and its stage is 8 bytes further on.
  EXPECT_EQ(ByteOrder_uGetU32(&stream[28]), 2u);
}

TEST_F(CONTROL_CHANNEL, SelfTestPiecesShorterThanAStageAreRefused) {
  // A 3-byte payload; then a 6-byte payload whose last piece (2 bytes) comes
  // in the next message.
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(1, {1, 2, 3})));
  runFor(2);
  // Length 14 announces 6 payload bytes, of which 4 are here. They would be enough for a stage,
  // but the frame is not finished, so this piece only causes the partial payload warning.
  ASSERT_TRUE(linuxSend(kCtrl, concat({u32le(14), u32le(1), {1, 2, 3, 4}})));
  ASSERT_TRUE(linuxSend(kCtrl, {5, 6}));
  runFor(2);
  EXPECT_TRUE(framesToLinux().empty());
  EXPECT_EQ(linesContaining("[ERR  ]vRequestSelfTestReply failed - expected length 4, received 3."), 1u);
  EXPECT_EQ(linesContaining("[WARN ]Intercore control: Command 0x1 with partial payload not supported."), 1u);
  // The length checked is that of the last piece, 2, and not the 6 bytes of the whole payload.
  EXPECT_EQ(linesContaining("[ERR  ]vRequestSelfTestReply failed - expected length 4, received 2."), 1u);
}

TEST_F(CONTROL_CHANNEL, TheUsbVersionTextIsReadFromABoundedCopy) {
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(4, {'6', '.', '6', '6', 0, 0})));
  runFor(2);
  EXPECT_EQ(USBD_COMPOSITE_eGetStateBCDDevice(), USBD_COMPOSITE_BCD_SET);
  // "6.66" becomes binary-coded decimal: 06 before the point and 66 after it.
  EXPECT_EQ(USBD_COMPOSITE_uGetBCDDevice(), 0x0666u);

  // Unterminated text longer than the copy: logged cut to 31 characters.
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(4, Bytes(200, 'x'))));
  runFor(2);
  EXPECT_EQ(USBD_COMPOSITE_eGetStateBCDDevice(), USBD_COMPOSITE_BCD_REFUSED);
  // A refused text changes the state but leaves the value of the earlier, accepted one.
  EXPECT_EQ(USBD_COMPOSITE_uGetBCDDevice(), 0x0666u);
  EXPECT_EQ(linesContaining("[ERR  ]Setting bcdDevice failed (" + std::string(31, 'x') + ")."), 1u);
}

TEST_F(CONTROL_CHANNEL, PedalCalibrationAndMidi2ReachTheirModules) {
  // Three little-endian 16-bit values: pedal 2, minimum 0x1234, maximum 0x5678.
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(2, {2, 0, 0x34, 0x12, 0x78, 0x56})));
  // Sent after the good one on purpose: if this short payload were applied, the minimum of pedal 2
  // would read 1 below.
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(2, {2, 0, 1, 0})));
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(6, {1})));
  runFor(2);
  EXPECT_EQ(MIDI_Embedded_psGetPedalCalibration(2)->uMin, 0x1234u);
  EXPECT_EQ(MIDI_Embedded_psGetPedalCalibration(2)->uMax, 0x5678u);
  EXPECT_EQ(linesContaining("[ERR  ]vSetPedalCalibration failed - expected length 6, received 4."), 1u);
  EXPECT_EQ(USBD_MIDI_uGetOpMode(), USBD_MIDI_OP_MODE_MIDI2);
}

TEST_F(CONTROL_CHANNEL, InputReportsAreSentEvenWhenTheRequestCarriesAPayload) {
  ASSERT_TRUE(linuxSend(kHid, {0x00}));  // opens the HID channel
  ASSERT_TRUE(linuxSend(kCtrl, controlFrame(5, {0, 0, 0, 0})));
  runFor(2);
  std::vector<uint8_t> ids;
  for (const LinuxMessage &message : messagesFrom(kHid)) {
    ids.push_back(message.bytes[0]);
  }
  // The first byte of each message is its report ID. The unexpected payload costs one warning, yet
  // the complete set of reports still goes out in this order.
  EXPECT_EQ(ids, (std::vector<uint8_t>{0x01, 0x02, 0x03, 0xAA}));
  EXPECT_EQ(linesContaining("[WARN ]Intercore control: Command 0x5 with payload not supported."), 1u);
}

TEST_F(CONTROL_CHANNEL, SendersBuildTheDocumentedFrames) {
  EXPECT_EQ(Intercore_Control_eNotifyHostConnection(1), 0);
  EXPECT_EQ(Intercore_Control_eRequestRebootForDFU(), 0);
  EXPECT_EQ(Intercore_Control_eStorePedalCalibration(3, 0x0102, 0x0304), 0);
  // Starting at 500, only 12 bytes remain of the 512-byte image, so the requested 100 shrink to
  // 12.
  EXPECT_EQ(Intercore_Control_eStorePersistentDataRange(500, 100), 0);  // clipped to the image
  runFor(1);
  const std::vector<Bytes> expected = {
      {9, 0, 0, 0, 0, 0, 0, 0, 1},
      {8, 0, 0, 0, 4, 0, 0, 0},
      {14, 0, 0, 0, 100, 0, 0, 0, 3, 0, 2, 1, 4, 3},
  };
  const std::vector<Bytes> frames = framesToLinux();
  ASSERT_EQ(frames.size(), 4u);
  // The first three frames are known byte for byte. The fourth carries image data that this test
  // does not set, so only its size, length and offset are checked.
  EXPECT_EQ(std::vector<Bytes>(frames.begin(), frames.begin() + 3), expected);
  EXPECT_EQ(frames[3].size(), 16u + 12u);
  EXPECT_EQ(ByteOrder_uGetU32(&frames[3][8]), 12u);
  EXPECT_EQ(ByteOrder_uGetU32(&frames[3][12]), 500u);

  // With the header the frame is 1028 bytes long. The result 2 keeps this refusal apart from 1,
  // which means that the queue could not take the frame.
  Bytes tooLong = controlFrame(7, Bytes(1020, 0));
  EXPECT_EQ(Intercore_Control_eSendFrame(tooLong.data()), 2);
  EXPECT_EQ(linesContaining("[ERR  ]Intercore_Control_eSendFrame: Frame length too big."), 1u);
}

TEST_F(CONTROL_CHANNEL, ADfuDetachAsksLinuxToRebootAndShutsDown) {
  Bytes image(PERSISTENT_DATA_SIZE, 0xFF);
  std::memcpy(&image[PERSISTENT_DATA_OFFSET_CHECK_CODE], "st32", 4);
  // The version text makes a frame of 8 + 5 = 13 bytes and the image one of 520, together 533.
  ASSERT_EQ(linuxWrite(kCtrl, concat({controlFrame(4, {'1', '.', '0', '2', 0}), controlFrame(0, image)})), 533u);
  ASSERT_GT(runUntilMainState(MAIN_STATE_MAIN, Sim_uGetNowUs() + us(50)), 0u);

  ASSERT_EQ(Sch_ePostEvent(MAIN_FSM_PRIORITY, MAIN_SIGNAL_USB_DFU_DETACH, 0), SCH_OK);
  // No runFor comes before these checks: posting the event runs the main task at once. Equality
  // with a single bare frame also shows that nothing else was sent on this channel since boot.
  EXPECT_EQ(framesToLinux(), std::vector<Bytes>{controlFrame(4)});
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_SHUT_DOWN);
}

// A detach whose request cannot reach Linux (its channel full) is logged and
// the keyboard stays in its main stage rather than shutting down unasked.
TEST_F(CONTROL_CHANNEL, ADfuDetachLinuxCannotTakeLeavesTheMainStageRunning) {
  Bytes image(PERSISTENT_DATA_SIZE, 0xFF);
  std::memcpy(&image[PERSISTENT_DATA_OFFSET_CHECK_CODE], "st32", 4);
  ASSERT_EQ(linuxWrite(kCtrl, concat({controlFrame(4, {'1', '.', '0', '2', 0}), controlFrame(0, image)})), 533u);
  ASSERT_GT(runUntilMainState(MAIN_STATE_MAIN, Sim_uGetNowUs() + us(50)), 0u);
  SimRpmsg_vSetLinuxReading(false);
  for (size_t payload : {400u, 40u, 0u}) {  // until not even a bare header fits
    const Bytes filler = controlFrame(3, Bytes(payload, 0x5A));
    // Each size is sent until the first refusal, and the smaller one then fills the gap that is
    // left. The last filler is 8 bytes, as long as the reboot request itself, so that request
    // cannot fit either. The limit of 200 ends the loop if no send is ever refused.
    for (int i = 0; i < 200 && Intercore_Control_eSendFrame(filler.data()) == 0; ++i) {
    }
  }

  ASSERT_EQ(Sch_ePostEvent(MAIN_FSM_PRIORITY, MAIN_SIGNAL_USB_DFU_DETACH, 0), SCH_OK);
  EXPECT_EQ(linesContaining("[ERR  ]Request reboot for DFU failed."), 1u);
  // Time passes before the state is read, so a shutdown that came late would be noticed too.
  runFor(20);
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_MAIN);
}

TEST_F(CONTROL_CHANNEL, AFrameTheQueueCannotTakeWholeIsRefusedWithNoByteQueued) {
  SimRpmsg_vSetLinuxReading(false);  // Linux reads nothing: its 16 buffers fill
  const Bytes frame = controlFrame(3, Bytes(400, 0x5A));
  int sent = 0;
  int failures = 0;
  for (int i = 0; i < 20; ++i) {
    const int32_t result = Intercore_Control_eSendFrame(frame.data());
    sent += result == 0 ? 1 : 0;
    failures += result == 1 ? 1 : 0;
  }
  // Any result other than 0 or 1 is counted in neither variable and makes the sum fall short of
  // 20.
  EXPECT_EQ(sent + failures, 20);
  EXPECT_GT(failures, 0);
  EXPECT_EQ(linesContaining("[ERR  ]Intercore_Control_eSendFrame: send failed."), static_cast<size_t>(failures));
  // The warning comes once, while the error line above is repeated for each refused frame.
  EXPECT_EQ(linesContaining("[WARN ]Emb. Control: Tx buffer critical ("), 1u);

  // Linux reads again; a frame sent afterwards follows the others whole.
  SimRpmsg_vSetLinuxReading(true);
  runFor(20);
  const Bytes selfTestReply = controlFrame(2, Bytes(12, 0));
  ASSERT_EQ(Intercore_Control_eSelfTestReply(0), 0);
  runFor(20);
  Bytes stream;
  // The messages are joined first because a frame may be spread over several of them.
  for (const Bytes &message : framesToLinux()) {
    stream.insert(stream.end(), message.begin(), message.end());
  }
  Bytes expected;
  for (int i = 0; i < sent; ++i) {
    expected.insert(expected.end(), frame.begin(), frame.end());
  }
  // Only accepted frames are in the expected bytes, so even one byte left by a refused frame
  // breaks this equality. It has to be asserted before the comparison below, which would read past
  // the end of a shorter stream.
  ASSERT_EQ(stream.size(), expected.size() + selfTestReply.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stream.begin()));
  const auto reply = stream.begin() + static_cast<std::ptrdiff_t>(expected.size());
  // Only the header is compared, since the payload holds the clock at the time of sending.
  EXPECT_EQ(Bytes(reply, reply + 8), Bytes(selfTestReply.begin(), selfTestReply.begin() + 8));
}

}  // namespace
}  // namespace m4_test
