// The buffered rpmsg stream and the fast copy, on a link brought up by hand.
#include <array>
#include <cstring>
#include <string>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "stream/virt_stream.h"
#include "system/utils_mem.h"
}

namespace m4_test {
namespace {

#define VIRT_STREAM M4_SUITE(VirtStream)
// Fixture for one stream on static buffers. Tests drive the link and the stream themselves through
// idle(), so nothing is polled or serviced between two calls unless the test asks for it.
class VIRT_STREAM : public LinkTest {
 protected:
  static constexpr uint32_t kChannel = 1024;  // the first endpoint created

  void SetUp() override {
    LinkTest::SetUp();
    offered.clear();
    levels.clear();
    // The recording state is static and outlives a test, so it is cleared for each one.
    consumeOnOffer = false;
    ASSERT_EQ(OPENAMP_iInit(), 0);
  }

  // A receive size of 0 passes no receive buffer, so incoming messages are held in place instead
  // of copied. The transmit levels are fixed at 8 and 2 queued bytes; tests that need other levels
  // or a payload limit fill in their own config.
  void create(uint32_t txSize, uint32_t rxSize, uint8_t openMode = 0) {
    const VirtStreamConfig config = {
        .pcName = "test-stream",
        .puBufferTx = tx.data(),
        .uSizeTx = txSize,
        .uLevelCritical = 8,
        .uLevelLow = 2,
        .iPayloadMax = VIRT_STREAM_NO_PAYLOAD_LIMIT,
        .puBufferRx = rxSize != 0 ? rx.data() : nullptr,
        .uSizeRx = rxSize,
        .uModeOpen = openMode,
    };
    ASSERT_EQ(VIRT_STREAM_eInit(&stream, &config), 0);
    VIRT_STREAM_eRegisterCallback(&stream, VIRT_STREAM_CALLBACK_DATA, {.pfData = onData});
    VIRT_STREAM_eRegisterCallback(&stream, VIRT_STREAM_CALLBACK_TX_CRITICAL, {.pfLevel = onCritical});
    VIRT_STREAM_eRegisterCallback(&stream, VIRT_STREAM_CALLBACK_TX_LOW, {.pfLevel = onLow});
  }

  // One pass of what the idle loop does for the link and the stream.
  static void idle() {
    // The link is polled first: a message that opens the stream then lets the queued bytes leave,
    // and is itself offered, in the same pass.
    OPENAMP_check_for_message();
    VIRT_STREAM_vServiceTx(&stream);
    VIRT_STREAM_vServiceRx(&stream);
  }

  static uint32_t transmit(const std::string &text) {
    return VIRT_STREAM_uTransmit(&stream, reinterpret_cast<const uint8_t *>(text.data()),
                                 static_cast<uint32_t>(text.size()));
  }

  // A message as the link hands it to the stream's endpoint.
  static void deliver(uint8_t *payload, uint32_t length) {
    // Calls the endpoint's receive callback directly, bypassing the link's own buffers. The
    // payload must stay valid for as long as the stream may hold it.
    stream.sEndpoint.pfReceive(&stream.sEndpoint, payload, length, linuxAddress(kChannel));
  }

  static std::string text(const VirtStreamPiece &piece) {
    return std::string(reinterpret_cast<const char *>(piece.puData), piece.uLength);
  }

  // Static because the stream's callbacks are plain functions without an object to reach members
  // through.
  static inline VirtStreamRecord stream;
  static inline std::array<uint8_t, 1024> tx;
  static inline std::array<uint8_t, 64> rx;
  static inline std::vector<std::string> offered;
  static inline std::vector<std::string> levels;
  static inline bool consumeOnOffer = false;

 private:
  static void onData(uint8_t *data, uint32_t length) {
    offered.emplace_back(reinterpret_cast<const char *>(data), length);
    // Consuming here re-enters the stream from inside its own offer. Without it the piece stays
    // current and is offered again on the next pass.
    if (consumeOnOffer) {
      VIRT_STREAM_eNotifyReadComplete(&stream, length);
    }
  }
  static void onCritical(uint32_t queued) { levels.push_back("critical " + std::to_string(queued)); }
  static void onLow(uint32_t queued) { levels.push_back("low " + std::to_string(queued)); }
};

TEST_F(VIRT_STREAM, BytesSentBeforeLinuxOpensLeaveAsOneMessageAfterItsFirst) {
  create(64, 0);
  EXPECT_EQ(transmit("abc"), 3u);
  EXPECT_EQ(transmit("def"), 3u);
  idle();
  // An idle pass alone sends nothing while Linux has not yet written to the channel.
  EXPECT_TRUE(messagesFrom(kChannel).empty());

  ASSERT_TRUE(linuxSend(kChannel, {'!'}));
  idle();
  const std::vector<LinuxMessage> messages = messagesFrom(kChannel);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].bytes, (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
  EXPECT_EQ(messages[0].destination, linuxAddress(kChannel));
  EXPECT_EQ(offered, std::vector<std::string>{"!"});  // open mode 0: the first message is data too
}

TEST_F(VIRT_STREAM, AnOverflowingTransmitReturnsWhatItTookAndTheLevelsFire) {
  create(10, 0);
  EXPECT_EQ(transmit("12345678"), 8u);
  // Eight queued bytes equal the critical level without firing it; the callback needs more than
  // the level.
  EXPECT_TRUE(levels.empty());
  // Only 10 - 8 = 2 bytes fit, so "9A" is queued and the fill reported to the callback is 10.
  EXPECT_EQ(transmit("9ABCD"), 2u);  // the rest is lost
  EXPECT_EQ(levels, std::vector<std::string>{"critical 10"});

  ASSERT_TRUE(linuxSend(kChannel, {'!'}));
  idle();
  EXPECT_EQ(streamFrom(kChannel), (Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A'}));
  // Draining from 10 to 0 passes the low level of 2 and reports once, with the fill that remains.
  EXPECT_EQ(levels, (std::vector<std::string>{"critical 10", "low 0"}));
}

TEST_F(VIRT_STREAM, AWholeTransmitThatDoesNotFitTakesNothingFromATaskOrAnInterrupt) {
  create(10, 0);
  // Static, so that the captureless interrupt handler below can use it.
  static const auto whole = [](const std::string &text) {
    return VIRT_STREAM_bTransmitWhole(&stream, reinterpret_cast<const uint8_t *>(text.data()),
                                      static_cast<uint32_t>(text.size()));
  };
  EXPECT_TRUE(whole("1234567"));
  // Seven bytes are queued, leaving room for three: four are refused outright rather than cut to
  // three.
  EXPECT_FALSE(whole("ABCD"));
  EXPECT_FALSE(whole(std::string(11, 'L')));  // more than the buffer holds
  Sim_vSetIrqService(PORT_IRQ_SPI1, [] {
    EXPECT_FALSE(whole("EFGH"));
    // Exactly the three free bytes. This succeeds only if the refused calls before it took no
    // room.
    EXPECT_TRUE(whole("89A"));
  });
  Sim_vScheduleIrq(Sim_uGetNowUs(), PORT_IRQ_SPI1);
  Sim_vRunUntil(Sim_uGetNowUs());

  ASSERT_TRUE(linuxSend(kChannel, {'!'}));
  idle();
  EXPECT_EQ(streamFrom(kChannel), (Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A'}));
}

// An append that wraps takes only the room left behind the unsent bytes.
TEST_F(VIRT_STREAM, AnAppendAcrossTheWrapKeepsTheUnsentBytes) {
  // Built here instead of with create() because the test needs a payload limit: at four bytes a
  // message, one pass leaves part of the ring unsent.
  const VirtStreamConfig config = {
      .pcName = "test-stream",
      .puBufferTx = tx.data(),
      .uSizeTx = 10,
      .uLevelCritical = 10,
      .uLevelLow = 0,
      .iPayloadMax = 4,
      .puBufferRx = nullptr,
      .uSizeRx = 0,
      .uModeOpen = 0,
  };
  ASSERT_EQ(VIRT_STREAM_eInit(&stream, &config), 0);
  EXPECT_EQ(transmit("12345678"), 8u);
  ASSERT_TRUE(linuxSend(kChannel, {'!'}));
  idle();  // "1234" leaves: the ring holds 5-8 at its end
  // Four unsent bytes leave room for six: A and B go to positions 8 and 9, C to F to positions 0
  // to 3. Taking G and H as well would overwrite the unsent 5 and 6.
  EXPECT_EQ(transmit("ABCDEFGH"), 6u);  // two before the wrap, four after it
  // Ten bytes at up to four a message need at least three passes; the fourth is slack.
  for (int i = 0; i < 4; ++i) {
    idle();
  }
  const Bytes sent = streamFrom(kChannel);
  EXPECT_EQ(std::string(sent.begin(), sent.end()), "12345678ABCDEF");
}

TEST_F(VIRT_STREAM, AnOpenStreamSendsAtOnceAndQueuesWhatOneMessageCannotHold) {
  create(1024, 0);
  ASSERT_TRUE(linuxSend(kChannel, {'!'}));
  idle();
  EXPECT_EQ(transmit("now"), 3u);
  ASSERT_EQ(messagesFrom(kChannel).size(), 1u);  // without the idle loop

  const std::string big(600, 'x');
  // All 600 bytes are accepted: the first 496 leave at once as a full message and 104 stay queued.
  EXPECT_EQ(transmit(big), 600u);
  // An interrupt's bytes queue behind the rest of the split message.
  Sim_vSetIrqService(PORT_IRQ_SPI1, [] { EXPECT_EQ(transmit("irq"), 3u); });
  Sim_vScheduleIrq(Sim_uGetNowUs(), PORT_IRQ_SPI1);
  Sim_vRunUntil(Sim_uGetNowUs());
  idle();
  const std::vector<LinuxMessage> messages = messagesFrom(kChannel);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1].bytes.size(), RPMSG_PAYLOAD_SIZE);
  EXPECT_EQ(std::string(messages[2].bytes.begin(), messages[2].bytes.end()), std::string(104, 'x') + "irq");
}

TEST_F(VIRT_STREAM, SmallMessagesAreCopiedAndLargeOnesHeldInPlace) {
  create(64, 8);
  ASSERT_TRUE(linuxSend(kChannel, {'a', 'b', 'c'}));
  ASSERT_TRUE(linuxSend(kChannel, {'d', 'e'}));                // appended to the copy
  ASSERT_TRUE(linuxSend(kChannel, Bytes(9, 'L')));             // larger than the buffer: held
  ASSERT_TRUE(linuxSend(kChannel, {'f', 'g', 'h', 'i'}));      // no room left: held
  OPENAMP_check_for_message();
  // The two copied messages have given their link buffers back; only the two held ones keep
  // theirs, 16 - 2 = 14.
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 14u);
  EXPECT_EQ(text(stream.sCurrent), "abcde");

  // A partial read moves the start of the current piece forward and keeps the rest on offer.
  EXPECT_EQ(VIRT_STREAM_eNotifyReadComplete(&stream, 2), 0);
  EXPECT_EQ(text(stream.sCurrent), "cde");
  // Consuming exactly the piece offers the next held message in the same call.
  EXPECT_EQ(VIRT_STREAM_eNotifyReadComplete(&stream, 3), 0);
  EXPECT_EQ(text(stream.sCurrent), std::string(9, 'L'));
  EXPECT_EQ(VIRT_STREAM_eNotifyReadComplete(&stream, 9), 0);
  EXPECT_EQ(text(stream.sCurrent), "fghi");
  // A held message's buffer returns to Linux only when the message is fully consumed, so one is
  // still out while "fghi" is current.
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 15u);
  EXPECT_EQ(VIRT_STREAM_eNotifyReadComplete(&stream, 4), 0);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  EXPECT_EQ(stream.eStateRx, VIRT_STREAM_RX_NOTHING);
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

TEST_F(VIRT_STREAM, TheSeventeenthHeldMessageIsDroppedWithThePushError) {
  create(64, 0);
  // The link has only 16 buffers, so the seventeenth message has to come through deliver(). Static
  // storage keeps the pointers held by the static stream valid after the test ends.
  static std::array<std::array<uint8_t, 4>, 17> messages{};
  for (auto &message : messages) {
    deliver(message.data(), static_cast<uint32_t>(message.size()));
  }
  EXPECT_EQ(stream.uHeldCount, VIRT_STREAM_HELD_MAX);
  EXPECT_EQ(linesContaining("[ERR  ]test-stream: Push error."), 1u);
}

TEST_F(VIRT_STREAM, ConsumptionMistakesAreLogged) {
  create(64, 0);
  // With nothing on offer the call fails with 1 and changes nothing but the log.
  EXPECT_EQ(VIRT_STREAM_eNotifyReadComplete(&stream, 1), 1);
  ASSERT_TRUE(linuxSend(kChannel, {'a', 'b'}));
  OPENAMP_check_for_message();
  // Five bytes are reported for a two-byte message: the excess is logged, yet the call counts as a
  // full read.
  EXPECT_EQ(VIRT_STREAM_eNotifyReadComplete(&stream, 5), 0);
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);  // the message is given back all the same
  const std::vector<std::string> lines = traceLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(11), "[ERR  ]test-stream: read from unknown source.");
  EXPECT_EQ(lines[1].substr(11), "[ERR  ]test-stream: read too many bytes.");
}

TEST_F(VIRT_STREAM, TheOfferIsRepeatedUntilConsumedAndAFlushDropsEverything) {
  create(64, 0);
  ASSERT_TRUE(linuxSend(kChannel, {'a'}));
  ASSERT_TRUE(linuxSend(kChannel, {'b'}));
  idle();
  idle();
  // "b" waits behind the unconsumed "a", so both passes offer the same piece.
  EXPECT_EQ(offered, (std::vector<std::string>{"a", "a"}));
  VIRT_STREAM_vFlushRx(&stream);
  // The flush returns the buffers of the current piece and of the message waiting behind it.
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
  consumeOnOffer = true;
  ASSERT_TRUE(linuxSend(kChannel, {'c'}));
  idle();
  EXPECT_EQ(offered.back(), "c");
  EXPECT_EQ(SimRpmsg_uGetLinuxBuffersFree(), 16u);
}

TEST_F(VIRT_STREAM, FastCopyMatchesMemcpyForEverySizeAndAlignment) {
  alignas(8) std::array<uint8_t, 96> source{};
  for (size_t i = 0; i < source.size(); ++i) {
    // The factor 37 is odd, so all 96 bytes differ and a shifted or repeated byte shows up.
    source[i] = static_cast<uint8_t>(i * 37 + 1);
  }
  // The furthest byte written is at 8 + 70 - 1 = 77, so at least 18 zero bytes follow the copy.
  // Comparing whole arrays catches writes before or after the range as well.
  for (uint32_t length = 0; length <= 70; ++length) {
    for (uint32_t sourceOffset : {0u, 1u, 4u, 8u}) {
      for (uint32_t destinationOffset : {0u, 3u, 8u}) {
        alignas(8) std::array<uint8_t, 96> copied{};
        alignas(8) std::array<uint8_t, 96> expected{};
        std::memcpy(&expected[destinationOffset], &source[sourceOffset], length);
        uint8_t *end = UTILS_MEM_vCopyFast(&copied[destinationOffset], &source[sourceOffset], length);
        ASSERT_EQ(copied, expected) << length << " " << sourceOffset << " " << destinationOffset;
        // The result points just past the last byte copied; for length 0 that is the destination
        // itself.
        ASSERT_EQ(end, &copied[destinationOffset + length]);
      }
    }
  }
}

}  // namespace
}  // namespace m4_test
