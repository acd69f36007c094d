// The template's mappers and feedback matcher, as tables of readings and the
// messages they give.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/m4_test_names.hpp"

extern "C" {
#include "midi_embedded/midi_embedded_mappers.h"
}

namespace m4_test {
namespace {

// Status goes in bits 16-23, data 1 in bits 8-15 and data 2 in bits 0-7, so msg(0xB0, 20, 127) is
// 0xB0147F. A message with value 0 is still nonzero because of its status, which lets a plain 0 in
// the tables stand for no message.
constexpr MidiMessage msg(uint32_t status, uint32_t data1 = 0, uint32_t data2 = 0) {
  return (status << 16) | (data1 << 8) | data2;
}

MidiControlRecord record(uint8_t type, uint8_t number, uint8_t channel, uint8_t mode, uint16_t a, uint16_t b,
                         uint16_t current = 0, uint16_t step = 0) {
  return MidiControlRecord{type, number, channel, mode, a, b, current, step};
}

constexpr uint8_t kOnPress = MIDI_MODE_ON_PRESS;
constexpr uint8_t kWrap = MIDI_MODE_WRAP;
constexpr uint8_t led(uint8_t mode) { return static_cast<uint8_t>(mode << 4); }

#define MAPPERS M4_SUITE(TemplateMappers)

// Arguments out of range show the masking: channel 0x12 keeps its low four bits and gives status
// 0x92, value 0x1FF becomes 0x7F, number 0xC0 becomes 0x40. 14-bit values are split with the low
// seven bits first, so 300 gives 44 and 2.
TEST(MAPPERS, AssemblyByType) {
  struct Case {
    uint32_t type, number, channel, value;
    MidiMessage expected;
  };
  const std::vector<Case> cases = {
      {MIDI_TYPE_NOTE_ON, 60, 0x12, 0x1FF, msg(0x92, 60, 0x7F)},   // channel and value masked
      {MIDI_TYPE_POLY_PRESSURE, 0xC0, 1, 5, msg(0xA1, 0x40, 5)},
      {MIDI_TYPE_CONTROL_CHANGE, 7, 15, 100, msg(0xBF, 7, 100)},
      {MIDI_TYPE_PROGRAM_CHANGE, 7, 3, 42, msg(0xC3, 42)},
      {MIDI_TYPE_CHANNEL_PRESSURE, 7, 3, 42, msg(0xD3, 42)},
      {MIDI_TYPE_PITCH_BEND, 0, 2, 8192, msg(0xE2, 0, 64)},
      {MIDI_TYPE_SONG_POSITION, 0, 9, 300, msg(0xF2, 300 & 0x7F, 2)},
      {MIDI_TYPE_START, 5, 5, 5, msg(0xFA)},
      {MIDI_TYPE_CONTINUE, 5, 5, 5, msg(0xFB)},
      {MIDI_TYPE_STOP, 5, 5, 5, msg(0xFC)},
      {MIDI_TYPE_NOTE_BUTTON, 61, 4, 127, msg(0x90, 61, 127)},      // no channel
      {MIDI_TYPE_RELATIVE_CC, 20, 4, 65, msg(0xB0, 20, 65)},
      {MIDI_TYPE_PITCH_BEND_NUMBER, 0x13, 9, 16383, msg(0xE3, 0x7F, 0x7F)},  // channel in the number
      {MIDI_TYPE_NONE, 1, 1, 1, 0},
      {14, 1, 1, 1, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(MIDI_Mapper_uAssemble(c.type, c.number, c.channel, c.value), c.expected) << "type " << c.type;
  }
}

// Presses (true) and releases (false) of one button and the messages they give.
struct ButtonCase {
  const char *name;
  MidiControlRecord record;
  // Paired by index with expected, where 0 means the step sends nothing. Both lists must have the
  // same length, or the loop reads past the end of expected.
  std::vector<bool> presses;
  std::vector<MidiMessage> expected;
  // Checked apart from the messages because a value can be sent without being kept: both trigger
  // rows on controller 21 send 99, but the record stays at 0 without LED mode 3.
  uint16_t currentAfter;
};

// The increment rows go 3, 6, 9, and then 12 passes the limit 10: with wrap the value becomes 0,
// without it 10, after which the unchanged value sends nothing. The step is signed, 0xFFFE being
// -2, so 1 - 2 falls below 0 and wraps to 10 although A and B are given as 10 and 0.
TEST(MAPPERS, ButtonsByBehaviour) {
  const uint8_t cc = MIDI_TYPE_CONTROL_CHANGE;
  // The note button row has channel 5 and A = B = 0, yet expects status 0x90 with 127 and 0: this
  // type takes neither its channel nor its values from the record. In the program change row the
  // start value 0 is neither 3 nor 4, and the first press gives B.
  const std::vector<ButtonCase> cases = {
      {"toggle on press", record(cc, 20, 0, kOnPress, 0, 127), {true, false, true, false, true},
       {msg(0xB0, 20, 127), 0, msg(0xB0, 20, 0), 0, msg(0xB0, 20, 127)}, 127},
      {"toggle on release", record(cc, 20, 0, 0, 0, 127), {true, false, true, false},
       {0, msg(0xB0, 20, 127), 0, msg(0xB0, 20, 0)}, 0},
      {"trigger sends B every time", record(cc, 21, 1, kOnPress | MIDI_BEHAVIOUR_TRIGGER, 5, 99), {true, false, true},
       {msg(0xB1, 21, 99), 0, msg(0xB1, 21, 99)}, 0},
      {"trigger with LED mode 3 keeps the value", record(cc, 21, 1, kOnPress | MIDI_BEHAVIOUR_TRIGGER | led(3), 5, 99), {true}, {msg(0xB1, 21, 99)},
       99},
      {"momentary ignores the press bit", record(cc, 64, 0, MIDI_BEHAVIOUR_MOMENTARY, 0, 127), {true, false},
       {msg(0xB0, 64, 127), msg(0xB0, 64, 0)}, 0},
      {"increment with wrap", record(cc, 22, 0, kOnPress | kWrap | MIDI_BEHAVIOUR_INCREMENT, 0, 10, 0, 3),
       {true, true, true, true}, {msg(0xB0, 22, 3), msg(0xB0, 22, 6), msg(0xB0, 22, 9), msg(0xB0, 22, 0)}, 0},
      {"increment without wrap", record(cc, 22, 0, kOnPress | MIDI_BEHAVIOUR_INCREMENT, 0, 10, 0, 3),
       {true, true, true, true, true},
       {msg(0xB0, 22, 3), msg(0xB0, 22, 6), msg(0xB0, 22, 9), msg(0xB0, 22, 10), 0}, 10},
      {"negative step wraps to the top", record(cc, 22, 0, kOnPress | kWrap | MIDI_BEHAVIOUR_INCREMENT, 10, 0, 1, 0xFFFE),
       {true, true}, {msg(0xB0, 22, 10), msg(0xB0, 22, 8)}, 8},
      {"note button on press and release", record(MIDI_TYPE_NOTE_BUTTON, 36, 5, 0, 0, 0), {true, false},
       {msg(0x90, 36, 127), msg(0x90, 36, 0)}, 0},
      {"program change toggle", record(MIDI_TYPE_PROGRAM_CHANGE, 0, 2, kOnPress, 3, 4), {true, true},
       {msg(0xC2, 4), msg(0xC2, 3)}, 3},
      {"start", record(MIDI_TYPE_START, 0, 0, kOnPress | MIDI_BEHAVIOUR_TRIGGER, 0, 1), {true}, {msg(0xFA)}, 0},
      {"unassigned", record(MIDI_TYPE_NONE, 20, 0, kOnPress, 0, 127), {true, false}, {0, 0}, 0},
      {"relative type on a button", record(MIDI_TYPE_RELATIVE_CC, 20, 0, kOnPress, 0, 127), {true, false}, {0, 0}, 0},
      {"pitch-bend number type on a button", record(MIDI_TYPE_PITCH_BEND_NUMBER, 2, 0, kOnPress, 0, 127), {true},
       {0}, 0},
  };
  for (const ButtonCase &c : cases) {
    // The mapper writes uValueCurrent through the pointer, so it gets a copy of the const row. The
    // copy lasts for all steps, each starting from the value the one before left.
    MidiControlRecord r = c.record;
    for (size_t i = 0; i < c.presses.size(); ++i) {
      EXPECT_EQ(MIDI_Mapper_uButton(&r, c.presses[i]), c.expected[i]) << c.name << ", step " << i;
    }
    EXPECT_EQ(r.uValueCurrent, c.currentAfter) << c.name;
  }
}

// Encoder positions in turn and the messages they give.
struct EncoderCase {
  const char *name;
  MidiControlRecord record;
  // The position from which the next movement is counted. The mapper moves it on as counts are
  // used up: a relative encoder going from 0 to 13 takes one step of 8 counts, so it ends at 8 and
  // 5 counts remain.
  uint16_t last;
  std::vector<uint32_t> positions;
  std::vector<MidiMessage> expected;
  uint16_t lastAfter;
};

// A turn of 1000 counts spans the range, so 7 counts over 0-127 are 0.889, rounded to 1, while 3
// counts are 0.381 and wait. The shorter way round is taken: 5 to 990 is -15 counts, over 0-100
// that is -1.5, rounded to -2, and 51 becomes 49. Ranges 1 and 2 need 334 counts a step instead.
TEST(MAPPERS, Encoders) {
  const uint8_t cc = MIDI_TYPE_CONTROL_CHANGE;
  // Relative modes take 8 counts a step, so 500 to 484 is -2: 128 - 2 = 126 as two's complement,
  // 64 - 2 = 62 with offset 64, 64 + 2 = 66 as sign and magnitude. The step field acts as the
  // speed factor, 2 steps x 5 giving 64 + 10 = 74, and 0 there leaves the steps as they are. The
  // pitch-bend number type does not use A and B, which its rows leave at 0.
  const std::vector<EncoderCase> cases = {
      {"7 counts over 0-127 make one step", record(cc, 14, 0, 0, 0, 127, 64), 100, {107}, {msg(0xB0, 14, 65)}, 107},
      {"3 counts are kept until they add up", record(cc, 14, 0, 0, 0, 127, 64), 100, {103, 104}, {0, msg(0xB0, 14, 65)},
       104},
      {"halves round away from zero", record(cc, 14, 0, 0, 0, 100, 50), 0, {5, 990}, {msg(0xB0, 14, 51), msg(0xB0, 14, 49)},
       990},
      {"a move across the wrap counts backwards", record(cc, 14, 0, 0, 0, 127, 64), 2, {990}, {msg(0xB0, 14, 62)}, 990},
      {"range 1 needs more than a third of a turn", record(cc, 14, 0, 0, 0, 1), 0, {333, 334}, {0, msg(0xB0, 14, 1)},
       334},
      {"range 2 backwards", record(cc, 14, 0, 0, 5, 7, 6), 500, {167, 166}, {0, msg(0xB0, 14, 5)}, 166},
      {"range 0 sends nothing", record(cc, 14, 0, 0, 9, 9, 9), 0, {400}, {0}, 0},
      {"clamped at the top follows the position", record(cc, 14, 0, 0, 0, 127, 127), 0, {100}, {0}, 100},
      {"clamped on the way", record(cc, 14, 0, 0, 0, 127, 120), 0, {200}, {msg(0xB0, 14, 127)}, 200},
      {"14-bit type moves 8 a count", record(MIDI_TYPE_PITCH_BEND_NUMBER, 3, 0, 0, 0, 0, 8192), 0, {10, 0},
       {msg(0xE3, (8272 & 0x7F), 8272 >> 7), msg(0xE3, 0, 64)}, 0},
      {"14-bit type clamps at 16383", record(MIDI_TYPE_PITCH_BEND_NUMBER, 3, 0, 0, 0, 0, 16380), 0, {10, 20},
       {msg(0xE3, 0x7F, 0x7F), 0}, 20},
      {"two's complement backwards", record(cc, 30, 0, 1, 0, 0), 500, {484}, {msg(0xB0, 30, 126)}, 484},
      {"offset 64 backwards", record(cc, 30, 0, 2, 0, 0), 500, {484}, {msg(0xB0, 30, 62)}, 484},
      {"sign and magnitude backwards", record(MIDI_TYPE_RELATIVE_CC, 30, 0, 0, 0, 0), 500, {484}, {msg(0xB0, 30, 66)},
       484},
      {"both bits: forwards as two's complement", record(cc, 30, 0, 3, 0, 0), 0, {24}, {msg(0xB0, 30, 3)}, 24},
      {"both bits: backwards as offset 64", record(cc, 30, 0, 3, 0, 0), 24, {0}, {msg(0xB0, 30, 61)}, 0},
      {"relative keeps counts below a step", record(cc, 30, 0, 1, 0, 0), 0, {7, 13}, {0, msg(0xB0, 30, 1)}, 8},
      {"speed factor multiplies the steps", record(cc, 30, 0, 2, 0, 0, 0, 5), 0, {16}, {msg(0xB0, 30, 74)}, 16},
      {"speed factor limited to 63", record(cc, 30, 0, 1, 0, 0, 0, 1000), 0, {8}, {msg(0xB0, 30, 63)}, 8},
      {"sign and magnitude limited to 15, no speed", record(MIDI_TYPE_RELATIVE_CC, 30, 0, 0, 0, 0, 0, 9), 0, {400},
       {msg(0xB0, 30, 15)}, 400},
      {"relative value is not kept", record(cc, 30, 0, 2, 0, 0, 7), 0, {8, 16}, {msg(0xB0, 30, 65), msg(0xB0, 30, 65)},
       16},
      {"unassigned", record(MIDI_TYPE_NONE, 30, 0, 0, 0, 127, 5), 0, {300}, {0}, 0},
  };
  for (const EncoderCase &c : cases) {
    MidiControlRecord r = c.record;
    uint16_t last = c.last;
    for (size_t i = 0; i < c.positions.size(); ++i) {
      EXPECT_EQ(MIDI_Mapper_uERP(&r, &last, c.positions[i]), c.expected[i]) << c.name << ", step " << i;
    }
    // This matters most where nothing was sent. At a limit last must follow the position, or turns
    // made against the stop would have to be undone before the value could move back.
    EXPECT_EQ(last, c.lastAfter) << c.name;
  }
  // The value sent is kept for absolute encoders.
  MidiControlRecord absolute = record(cc, 14, 0, 0, 0, 127, 64);
  uint16_t last = 0;
  ASSERT_NE(MIDI_Mapper_uERP(&absolute, &last, 100), 0u);
  EXPECT_EQ(absolute.uValueCurrent, 77u);
}

// The calls share one record, so their order counts. 127 x 400 / 800 is 63.5, cut to 63; reading
// 501 gives 63.7, again 63, and sends nothing. Readings outside 100-900 are limited to the ends.
TEST(MAPPERS, Pedals) {
  MidiControlRecord r = record(MIDI_TYPE_CONTROL_CHANGE, 11, 0, 0, 0, 127);
  EXPECT_EQ(MIDI_Mapper_uPedal(&r, 100, 900, 500), msg(0xB0, 11, 63));
  EXPECT_EQ(MIDI_Mapper_uPedal(&r, 100, 900, 501), 0u);  // still 63
  EXPECT_EQ(MIDI_Mapper_uPedal(&r, 100, 900, 4000), msg(0xB0, 11, 127));
  EXPECT_EQ(MIDI_Mapper_uPedal(&r, 100, 900, 3), msg(0xB0, 11, 0));
  EXPECT_EQ(MIDI_Mapper_uPedal(&r, 900, 900, 500), 0u);  // no calibration
  // With A above B a pedal sends nothing, unlike buttons and feedback, which take the limits in
  // either order. The start value 5 shows that the record is left alone.
  MidiControlRecord inverted = record(MIDI_TYPE_CONTROL_CHANGE, 11, 0, 0, 127, 0, 5);
  EXPECT_EQ(MIDI_Mapper_uPedal(&inverted, 100, 900, 500), 0u);
  EXPECT_EQ(inverted.uValueCurrent, 5u);
  // 65534 x 65535 is 4294770690, which fits 32 unsigned bits but not 32 signed ones. The message
  // then carries the low 14 bits of 65534, as 0x7E and 0x7F.
  MidiControlRecord wide = record(MIDI_TYPE_PITCH_BEND, 0, 1, 0, 0, 65535);
  EXPECT_EQ(MIDI_Mapper_uPedal(&wide, 0, 65535, 65534), msg(0xE1, 0x7E, 0x7F));  // no overflow
}

TEST(MAPPERS, Wheels) {
  struct Case {
    const char *name;
    // deadZone is the full width: 80 around centre 1023 is 40 to either side, so 983 still gives
    // the middle value and 1063 gives the first one above it.
    uint32_t low, centre, high, deadZone, raw;
    uint16_t a, b;
    uint32_t expected;  // the value sent
  };
  // Below the dead zone the value runs from A to the middle: 8192 x 982 / 983 = 8183. Without a
  // dead zone or a centre the whole span is one line, so raw 1023 gives 8187 and not 8192. In the
  // last row the dead zone ends at 1960 + 40 = 2000, the calibrated top, which leaves no counts
  // above it to divide by; the middle, 64, plus 1 is expected.
  const std::vector<Case> cases = {
      {"pitch centre", 0, 1023, 2047, 80, 1023, 0, 16383, 8192},
      {"pitch top end", 0, 1023, 2047, 80, 2047, 0, 16383, 16383},
      {"pitch above the calibration", 0, 1023, 2047, 80, 3000, 0, 16383, 16383},
      {"pitch bottom", 0, 1023, 2047, 80, 0, 0, 16383, 0},
      {"dead zone low edge", 0, 1023, 2047, 80, 983, 0, 16383, 8192},
      {"just below the dead zone", 0, 1023, 2047, 80, 982, 0, 16383, 8192 * 982 / 983},
      {"just above the dead zone", 0, 1023, 2047, 80, 1063, 0, 16383, 8193},
      {"no dead zone", 0, 1023, 2047, 0, 1023, 0, 16383, 16383 * 1023 / 2047},
      {"no centre: linear", 0, 0, 2047, 80, 1024, 0, 127, 127 * 1024 / 2047},
      {"modulation, offset range", 100, 0, 2000, 80, 2000, 10, 20, 20},
      {"dead zone ending at the top", 0, 1960, 2000, 80, 2000, 0, 127, 0 + 64 + 0 + 1},
  };
  for (const Case &c : cases) {
    // The start value 0xFFFF lies outside the ranges in the table, so whatever is mapped counts as
    // a change. The stored value is compared because a control change carries 7 bits and would
    // lose most of 8192.
    MidiControlRecord r = record(MIDI_TYPE_CONTROL_CHANGE, 1, 0, 0, c.a, c.b, 0xFFFF);
    MidiMessage sent = MIDI_Mapper_uWheel(&r, c.low, c.centre, c.high, c.deadZone, c.raw);
    EXPECT_NE(sent, 0u) << c.name;
    EXPECT_EQ(r.uValueCurrent, c.expected) << c.name;
  }
  MidiControlRecord r = record(MIDI_TYPE_PITCH_BEND, 0, 0, 0, 0, 16383, 8192);
  EXPECT_EQ(MIDI_Mapper_uWheel(&r, 0, 1023, 2047, 80, 1000), 0u);  // in the dead zone: unchanged
  EXPECT_EQ(MIDI_Mapper_uWheel(&r, 2047, 1023, 2047, 80, 1000), 0u);  // no calibration
}

TEST(MAPPERS, TouchStrip) {
  struct Case {
    uint32_t position, scaled;
  };
  // The table fits (position - 32) x 1024 / 960, cut to a whole number and limited to 0-1023: 33
  // gives 1.07 and so 1, 991 gives 1022.9 and so 1022.
  for (Case c : std::vector<Case>{{0, 0}, {32, 0}, {33, 1}, {512, 512}, {991, 1022}, {992, 1023}, {1023, 1023}}) {
    EXPECT_EQ(MIDI_Mapper_uScaleTouchPosition(c.position), c.scaled) << c.position;
  }
  // Later calls depend on the value stored by the one before: 514 maps to 64 + 2 x 63 / 511 = 64
  // and is silent because 512 has just stored 64.
  MidiControlRecord r = record(MIDI_TYPE_CONTROL_CHANGE, 9, 0, 0, 0, 127, 0xFFFF);
  EXPECT_EQ(MIDI_Mapper_uTouchstrip(&r, 1023), msg(0xB0, 9, 127));  // upper half: 64 + 511 x 63 / 511
  EXPECT_EQ(MIDI_Mapper_uTouchstrip(&r, 512), msg(0xB0, 9, 64));    // lower half ends at 512 x 128 / 1024
  EXPECT_EQ(MIDI_Mapper_uTouchstrip(&r, 514), 0u);                  // upper half starts at the middle
  EXPECT_EQ(MIDI_Mapper_uTouchstrip(&r, 752), msg(0xB0, 9, 95));    // 768: 64 + 256 x 63 / 511
  EXPECT_EQ(MIDI_Mapper_uTouchstrip(&r, 10), msg(0xB0, 9, 0));
  MidiControlRecord empty = record(MIDI_TYPE_CONTROL_CHANGE, 9, 0, 0, 10, 10);
  EXPECT_EQ(MIDI_Mapper_uTouchstrip(&empty, 500), 0u);
}

TEST(MAPPERS, FeedbackMatchesByTypeAndBehaviour) {
  struct Case {
    const char *name;
    MidiControlRecord record;
    // Decides whether the behaviour bits count: the same momentary record refuses feedback as a
    // button and follows it as an encoder.
    bool button;
    MidiMessage message;
    // True when the stored value moved, not when the message merely matched: a 7 for a record
    // already at 7 gives false.
    bool changed;
    uint16_t currentAfter;
  };
  const uint8_t cc = MIDI_TYPE_CONTROL_CHANGE;
  // A matching value is limited to the range, whichever way round A and B stand: 100 into 10-20
  // gives 20, and 1 into 20-10 gives 10. Two data bytes combine low part first, 1 + 64 x 128 =
  // 8193. The relative type listens at its number plus 16 and plus 32, so number 4 follows
  // controllers 20 and 36 but not 4.
  const std::vector<Case> cases = {
      {"default button 0", record(cc, 112, 0, kOnPress | led(3), 0, 127), true, msg(0xB0, 0x70, 0x40), true, 64},
      {"other controller", record(cc, 112, 0, kOnPress, 0, 127), true, msg(0xB0, 0x71, 0x40), false, 0},
      {"other channel", record(cc, 112, 0, kOnPress, 0, 127), true, msg(0xB1, 0x70, 0x40), false, 0},
      {"value limited to the range", record(cc, 5, 2, 0, 10, 20, 15), false, msg(0xB2, 5, 100), true, 20},
      {"range given downwards", record(cc, 5, 2, 0, 20, 10, 15), false, msg(0xB2, 5, 1), true, 10},
      {"same value: no change", record(cc, 5, 2, 0, 0, 127, 7), false, msg(0xB2, 5, 7), false, 7},
      {"momentary button does not follow", record(cc, 5, 0, MIDI_BEHAVIOUR_MOMENTARY, 0, 127), true,
       msg(0xB0, 5, 9), false, 0},
      {"trigger button with LED mode 4 follows", record(cc, 5, 0, MIDI_BEHAVIOUR_TRIGGER | led(4), 0, 127), true,
       msg(0xB0, 5, 9), true, 9},
      {"momentary encoder record follows", record(cc, 5, 0, MIDI_BEHAVIOUR_MOMENTARY, 0, 127), false,
       msg(0xB0, 5, 9), true, 9},
      {"program change takes data 1", record(MIDI_TYPE_PROGRAM_CHANGE, 0, 3, 0, 0, 127), false, msg(0xC3, 12), true,
       12},
      {"pitch bend takes 14 bits", record(MIDI_TYPE_PITCH_BEND, 0, 1, 0, 0, 16383), false, msg(0xE1, 1, 64), true,
       8193},
      {"note on", record(MIDI_TYPE_NOTE_ON, 60, 0, 0, 0, 127), false, msg(0x90, 60, 99), true, 99},
      {"song position", record(MIDI_TYPE_SONG_POSITION, 0, 0, 0, 0, 16383), false, msg(0xF2, 2, 1), true, 130},
      {"note button: channel 1 only", record(MIDI_TYPE_NOTE_BUTTON, 36, 4, 0, 0, 127), true, msg(0x90, 36, 127),
       true, 127},
      {"relative CC at n + 16", record(MIDI_TYPE_RELATIVE_CC, 4, 0, 0, 0, 127), false, msg(0xB0, 20, 3), true, 3},
      {"relative CC at n + 32", record(MIDI_TYPE_RELATIVE_CC, 4, 0, 0, 0, 127), false, msg(0xB0, 36, 4), true, 4},
      {"relative CC at n", record(MIDI_TYPE_RELATIVE_CC, 4, 0, 0, 0, 127), false, msg(0xB0, 4, 4), false, 0},
      {"14-bit type by the channel byte", record(MIDI_TYPE_PITCH_BEND_NUMBER, 9, 2, 0, 0, 16383), false,
       msg(0xE2, 0, 1), true, 128},
      {"start never matches", record(MIDI_TYPE_START, 0, 0, 0, 0, 127), false, msg(0xFA), false, 0},
      {"unassigned never matches", record(MIDI_TYPE_NONE, 0, 0, 0, 0, 127), false, msg(0x80, 0, 5), false, 0},
  };
  for (const Case &c : cases) {
    MidiControlRecord r = c.record;
    EXPECT_EQ(MIDI_Mapper_bFeedback(&r, c.button, c.message), c.changed) << c.name;
    EXPECT_EQ(r.uValueCurrent, c.currentAfter) << c.name;
  }
}

}  // namespace
}  // namespace m4_test
