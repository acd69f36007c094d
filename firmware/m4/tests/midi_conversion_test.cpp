// MIDI 1.0 to UMP and back: the converters' vector table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/m4_test_names.hpp"

extern "C" {
#include "midi/midi1_to_ump.h"
#include "midi/ump.h"
#include "midi/ump_to_midi1.h"
}

namespace m4_test {
namespace {

using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint32_t>;

// The converter callbacks carry no context argument, so what they receive lands in file-level
// vectors. Tests read these after converting, and SetUp empties them so nothing carries over from
// the test before.
std::vector<Words> made;
int32_t collect(const Ump *ump) {
  // The length comes from the message type in the first word, so a type 3 message such as
  // 0x30060102 is copied as two words and a type 2 note as one.
  made.emplace_back(ump->auWords, ump->auWords + UMP_uGetWordCount(ump->auWords[0]));
  return 0;
}

// Both vectors record the same output in two forms: streamed keeps the bare bytes at their real
// length, packets the four-byte USB form with its header and zero padding. A lone F7 is {F7} in
// one and {15 F7 00 00} in the other on cable 1.
std::vector<Bytes> streamed;
std::vector<Bytes> packets;
int32_t collectBytes(const uint8_t *bytes, uint32_t length) {
  streamed.emplace_back(bytes, bytes + length);
  return 0;
}
int32_t collectPacket(const uint8_t *packet) {
  packets.emplace_back(packet, packet + 4);
  return 0;
}

#define MIDI_CONVERSION M4_SUITE(MidiConversion)
class MIDI_CONVERSION : public testing::Test {
 protected:
  void SetUp() override {
    made.clear();
    streamed.clear();
    packets.clear();
  }

  static Midi1ToUmp toUmp(uint32_t group) {
    Midi1ToUmp converter;
    MIDI1_TO_UMP_eInit(&converter, group);
    MIDI1_TO_UMP_eRegisterCallback(&converter, collect);
    return converter;
  }
  static UmpToMidi1 toMidi1(uint32_t cable) {
    UmpToMidi1 converter;
    UMP_TO_MIDI1_eInit(&converter, cable);
    // The designated initializer has to name the member that matches the callback kind passed
    // before it.
    UMP_TO_MIDI1_eRegisterCallback(&converter, UMP_TO_MIDI1_CALLBACK_BYTES, {.pfBytes = collectBytes});
    UMP_TO_MIDI1_eRegisterCallback(&converter, UMP_TO_MIDI1_CALLBACK_PACKET, {.pfPacket = collectPacket});
    return converter;
  }
  // Gives one result per input byte, so a test can tell exactly which byte was refused.
  static std::vector<int32_t> stream(Midi1ToUmp &converter, const Bytes &bytes) {
    std::vector<int32_t> results;
    for (uint8_t byte : bytes) {
      results.push_back(MIDI1_TO_UMP_eConvertStream(&converter, byte));
    }
    return results;
  }
};

// results has one entry per packet, while umps lists only finished messages, so their lengths may
// differ.
struct UsbCase {
  std::string name;
  std::vector<Bytes> packets;
  std::vector<int32_t> results;
  std::vector<Words> umps;
};

TEST_F(MIDI_CONVERSION, UsbEventPacketsBecomeUmps) {
  // A first word of 0x30160102 reads as type 3, group 0, status 1 (start), six data bytes, then
  // the data 01 02. Six bytes fill a UMP, so only a seventh shows that the SysEx goes on: the held
  // six leave as a start and the 07 follows as an end with count 1, 0x30310700.
  const std::vector<UsbCase> cases = {
      {"six SysEx bytes: one complete packet, sent at the end",
       {{0x04, 0xF0, 0x01, 0x02}, {0x04, 0x03, 0x04, 0x05}, {0x06, 0x06, 0xF7, 0x00}},
       {0, 0, 0},
       {{0x30060102u, 0x03040506u}}},
      {"seven: a start packet when the seventh arrives, an end packet at the end",
       {{0x04, 0xF0, 0x01, 0x02}, {0x04, 0x03, 0x04, 0x05}, {0x07, 0x06, 0x07, 0xF7}},
       {0, 0, 0},
       {{0x30160102u, 0x03040506u}, {0x30310700u, 0x00000000u}}},
      {"a note and a clock", {{0x09, 0x90, 0x3C, 0x40}, {0x0F, 0xF8, 0x00, 0x00}}, {0, 0}, {{0x20903C40u}, {0x10F80000u}}},
      {"reserved code, data outside a SysEx, an end without a start",
       {{0x01, 0x90, 0x3C, 0x40}, {0x04, 0x01, 0x02, 0x03}, {0x05, 0xF7, 0x00, 0x00}},
       {1, 1, 1},
       {}},
  };
  for (const UsbCase &c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test, not per table row, so each row empties the vector itself and takes
    // a new converter, free of any SysEx state from the row before.
    made.clear();
    Midi1ToUmp converter = toUmp(0);
    std::vector<int32_t> results;
    for (const Bytes &packet : c.packets) {
      results.push_back(MIDI1_TO_UMP_eConvertMessageUSB(&converter, packet.data()));
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(made, c.umps);
  }
}

struct StreamCase {
  std::string name;
  Bytes bytes;
  std::vector<Words> umps;
};

TEST_F(MIDI_CONVERSION, DinBytesBecomeUmpsOfTheirGroup) {
  // Group 2 is the second hex digit of each expected word. Program change takes one data byte, so
  // after C5 both 07 and 08 complete a message under running status.
  const std::vector<StreamCase> cases = {
      {"running status", {0x90, 0x3C, 0x40, 0x3C, 0x00}, {{0x22903C40u}, {0x22903C00u}}},
      {"a clock inside a SysEx leaves at once", {0xF0, 0x7E, 0x7F, 0xF8, 0x09, 0xF7},
       {{0x12F80000u}, {0x32037E7Fu, 0x09000000u}}},
      {"a status byte abandons the SysEx", {0xF0, 0x01, 0x02, 0x90, 0x3C, 0x40}, {{0x22903C40u}}},
      {"two-byte messages and a tune request", {0xC5, 0x07, 0x08, 0xF6}, {{0x22C50700u}, {0x22C50800u}, {0x12F60000u}}},
      {"song position", {0xF2, 0x10, 0x20}, {{0x12F21020u}}},
      {"an empty SysEx", {0xF0, 0xF7}, {{0x32000000u, 0u}}},
  };
  for (const StreamCase &c : cases) {
    SCOPED_TRACE(c.name);
    made.clear();
    Midi1ToUmp converter = toUmp(2);
    // The per-byte results are ignored here; StrayDinBytesAreDropped checks them.
    stream(converter, c.bytes);
    EXPECT_EQ(made, c.umps);
  }
}

TEST_F(MIDI_CONVERSION, StrayDinBytesAreDropped) {
  Midi1ToUmp converter = toUmp(2);
  // No running status yet; an end without a start; data after a SysEx;
  // data after an undefined status.
  EXPECT_EQ(stream(converter, {0x3C, 0xF7, 0xF0, 0x01, 0xF7, 0x02, 0xF4, 0x03}),
            (std::vector<int32_t>{1, 1, 0, 0, 0, 1, 0, 1}));
  // Only F0 01 F7 yields a message: status 0 (complete), count 1, data 01. F4 itself returns 0 yet
  // produces nothing.
  EXPECT_EQ(made, (std::vector<Words>{{0x32010100u, 0u}}));
}

TEST_F(MIDI_CONVERSION, SysExUmpsBecomePacketsOnTheirCable) {
  // The cable given here, not the UMP's group 0, sets the high digit of each packet header. F0
  // plus six data bytes make two full packets and leave 06 over; it waits for the next UMP, joins
  // 07 08, and F7 then goes alone under code 5.
  UmpToMidi1 converter = toMidi1(1);
  const Ump start = {{0x30160102u, 0x03040506u}};
  const Ump end = {{0x30320708u, 0u}};
  EXPECT_EQ(UMP_TO_MIDI1_eConvertUMP(&converter, &start), 0);
  EXPECT_EQ(UMP_TO_MIDI1_eConvertUMP(&converter, &end), 0);
  EXPECT_EQ(packets, (std::vector<Bytes>{{0x14, 0xF0, 0x01, 0x02},
                                         {0x14, 0x03, 0x04, 0x05},
                                         {0x14, 0x06, 0x07, 0x08},
                                         {0x15, 0xF7, 0x00, 0x00}}));
  EXPECT_EQ(streamed, (std::vector<Bytes>{{0xF0, 0x01, 0x02}, {0x03, 0x04, 0x05}, {0x06, 0x07, 0x08}, {0xF7}}));
}

struct UmpCase {
  std::string name;
  Ump ump;
  int32_t result;
  std::vector<Bytes> packets;
};

// Result and packets are checked separately because a result of 0 does not imply output: F4
// returns 0 and sends nothing.
TEST_F(MIDI_CONVERSION, UmpsBecomeMidi1ByTheirType) {
  const std::vector<UmpCase> cases = {
      {"a MIDI 2.0 note is not converted", {{0x40903C00u, 0x80000000u}}, UMP_TO_MIDI1_NOT_CONVERTED, {}},
      {"a note", {{0x20903C40u}}, 0, {{0x09, 0x90, 0x3C, 0x40}}},
      {"a program change", {{0x20C50700u}}, 0, {{0x0C, 0xC5, 0x07, 0x00}}},
      {"a clock", {{0x10F80000u}}, 0, {{0x0F, 0xF8, 0x00, 0x00}}},
      {"an undefined system status is ignored", {{0x10F40000u}}, 0, {}},
      {"a SysEx status as a system message", {{0x10F00000u}}, UMP_TO_MIDI1_NOT_CONVERTED, {}},
      {"a data byte as a status", {{0x20103C40u}}, UMP_TO_MIDI1_NOT_CONVERTED, {}},
      {"a SysEx end without a start", {{0x30320708u, 0u}}, UMP_TO_MIDI1_END_WITHOUT_START, {}},
      {"a SysEx status beyond 3", {{0x30420708u, 0u}}, UMP_TO_MIDI1_NOT_CONVERTED, {}},
      {"an empty complete SysEx still sends F0 F7", {{0x30000000u, 0u}}, UMP_TO_MIDI1_NOT_CONVERTED,
       {{0x06, 0xF0, 0xF7, 0x00}}},
  };
  for (const UmpCase &c : cases) {
    SCOPED_TRACE(c.name);
    packets.clear();
    // A SysEx left open in a shared converter would change the row that expects an end without a
    // start.
    UmpToMidi1 converter = toMidi1(0);
    EXPECT_EQ(UMP_TO_MIDI1_eConvertUMP(&converter, &c.ump), c.result);
    EXPECT_EQ(packets, c.packets);
  }
}

TEST_F(MIDI_CONVERSION, UmpSizesFollowTheMessageType) {
  // The index is the message type, the top four bits of the first word; collect relies on these
  // sizes when it copies a message.
  const std::vector<uint32_t> words = {1, 1, 1, 2, 2, 4, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4};
  for (uint32_t type = 0; type < 16; ++type) {
    EXPECT_EQ(UMP_uGetWordCount(type << 28), words[type]) << type;
  }
}

}  // namespace
}  // namespace m4_test
