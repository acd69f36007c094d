// Template mode on the simulator: the embedded-MIDI task started by the
// attached stage, the template reports from Linux and the USB host, feedback,
// the key and template-area LEDs, the message makers and the calibration.
#include <string>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "buttons/buttons_report.h"
#include "hid/hid_in.h"
#include "hid/hid_out.h"
#include "keybed/event_word.h"
#include "keybed/keybed_polyat_compensation.h"
#include "leds/leds_frame_buffer.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "midi_embedded/midi_embedded_calibration_capture.h"
#include "midi_embedded/midi_embedded_interface.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_leds.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "midi_embedded/midi_embedded_template.h"
#include "persistent/persistent_data.h"
#include "routing/routing.h"
#include "routing/routing_midi.h"
#if !defined(M4_MODEL_K32)
#include "touchstrip/touchstrip_copro_report.h"
#endif
}

namespace m4_test {
namespace {

constexpr uint32_t kButtonLed = 15;
constexpr uint32_t kKeyLed = 76;
// A colour index. The LED codes compared below are colour x 4 plus a level, so white is 124 at
// level 0 and 126 at level 2.
constexpr uint8_t kWhite = 31;

// Twelve bytes: four single ones, then A, B, current and step with the low byte first. The report
// lengths used below follow from this size, such as 1 + 12 x 12 = 145 for the pedals, or 1 + 6 x
// 12 = 73 on the K32.
Bytes recordBytes(uint8_t type, uint8_t number, uint8_t channel, uint8_t mode, uint16_t a, uint16_t b,
                  uint16_t current = 0, uint16_t step = 0) {
  Bytes bytes = {type, number, channel, mode};
  for (uint16_t value : {a, b, current, step}) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
  }
  return bytes;
}

// Report 0xA1: every button a control change from `firstCc`, every encoder
// from `firstCc` + 8, all with current value `current`.
Bytes pageReport(uint8_t page, uint8_t firstCc, uint16_t current, uint8_t buttonMask, uint8_t encoderMask) {
  Bytes report = {0xA1};
  for (uint8_t i = 0; i < 16; ++i) {
    report = concat({report, recordBytes(MIDI_TYPE_CONTROL_CHANGE, static_cast<uint8_t>(firstCc + i), 0,
                                         i < 8 ? 0x34 : 0, 0, 127, current)});
  }
  report = concat({report, Bytes(8, 5), {buttonMask, encoderMask, page}});
  return report;
}

// Report 0xA4 from zones given as {end, transposition, channel, settings, colour A, colour B}.
Bytes zonesReport(std::vector<Bytes> zones) {
  // A zone's end is the last note it covers, and zones not given are filled with end 0, so they
  // add no notes after the first zone. With eight bytes a zone the report is 129 bytes long.
  Bytes report = {0xA4};
  zones.resize(MIDI_TEMPLATE_KEYZONES, Bytes{0, 0, 0, 0, 0, 0});
  for (Bytes &zone : zones) {
    zone.resize(8, 0);
    report = concat({report, zone});
  }
  return report;
}

uint8_t shown(uint32_t led) {
  const LedsFrameEntry *frame = nullptr;
  EXPECT_EQ(LEDs_FrameBuffer_eGetPtrFrame(MIDI_EMBEDDED_LED_LAYER, &frame), 0);
  return frame[led].uCode;
}

uint32_t key(uint32_t type, uint32_t number, uint32_t value) {
  return KeybedEvent_uMake(static_cast<uint8_t>(type), static_cast<uint8_t>(number), static_cast<uint16_t>(value));
}

#define TEMPLATE_MODE M4_SUITE(TemplateMode)
class TEMPLATE_MODE : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // The list is static and outlives a test, so results of the test before have to be cleared
    // before the boot can add new ones.
    acknowledged.clear();
    bootToHandshake();
  }

  // A report as Linux's HID task hands it over, with the length received.
  static int32_t send(const Bytes &report, uint32_t source = HID_SOURCE_LINUX) {
    buffer = report;
    // The filling is nonzero on purpose: a handler that reads past the length it was given picks
    // up 0xEE, which shows in the checks, where zeros could pass for empty fields.
    buffer.resize(256, 0xEE);  // what lies beyond belongs to other messages
    return HID_Out_iReportRxCallback(buffer.data(), static_cast<uint32_t>(report.size()), source, acknowledge);
  }

  static MidiTemplate &tmpl() { return *MIDI_Template_psGet(); }

  // Static because the receive callback takes a plain function, which has no fixture object to
  // write to.
  static inline std::vector<int32_t> acknowledged;
  static inline Bytes buffer;

 private:
  static void acknowledge(int32_t result) { acknowledged.push_back(result); }
};

// Other tests here count on these defaults: buttons start at controller 112 on page 0 and 120 on
// page 1, encoders at 14 and 22, footswitches at 64. The pitch wheel starts at its middle, 8192.
TEST_F(TEMPLATE_MODE, TheAttachedStageStartsTheDefaultTemplateAndItsLeds) {
  EXPECT_EQ(tmpl().uPageCount, 2u);
  EXPECT_EQ(tmpl().uPageCurrent, 0u);
  EXPECT_EQ(tmpl().arrButtonFS[3].uNumber, 115u);
  EXPECT_EQ(tmpl().pageData[1].asERPs[7].uNumber, 29u);
  EXPECT_EQ(tmpl().arrButtonFS[MIDI_TEMPLATE_FIRST_FOOTSWITCH + 7].uNumber, 71u);
  EXPECT_EQ(tmpl().arrWheels[0].uValueCurrent, 8192u);
  EXPECT_EQ(tmpl().arrNoteInfo[127].uZone, 0u);
  EXPECT_EQ(OctaveSection_iGetRootKey(), static_cast<int32_t>(MIDI_ROOT_KEY_DEFAULT));
  EXPECT_EQ(shown(kButtonLed), kWhite * 4);         // value 0: level 0
  EXPECT_EQ(shown(kKeyLed), 0x2Cu);                  // LED mode 3, key up: colour A
  EXPECT_EQ(shown(kKeyLed + M4_LED_KEY_COUNT - 1), 0x2Cu);
  EXPECT_EQ(shown(48), 0x44u);
  EXPECT_EQ(shown(47), 0x44u);
  if (!kK32) {
    EXPECT_EQ(shown(51), 0x2Cu);  // the bar's tip at its first LED
    EXPECT_EQ(shown(52), 0u);
  }
}

TEST_F(TEMPLATE_MODE, PagesAreSavedWhenLeftAndLoadedWhenSelected) {
  // arrButtonFS is the working copy of the current page. The 99 reaches the stored page when page
  // 1 is selected and returns to the working copy with page 0.
  tmpl().arrButtonFS[2].uValueCurrent = 99;
  EXPECT_EQ(MIDI_Template_iSelectPage(1), 0);
  EXPECT_EQ(tmpl().arrButtonFS[2].uNumber, 122u);
  EXPECT_EQ(MIDI_Template_iSelectPage(1), 1);  // the current page
  EXPECT_EQ(MIDI_Template_iSelectPage(2), 1);  // beyond the count
  EXPECT_EQ(MIDI_Template_iSelectPage(0), 0);
  EXPECT_EQ(tmpl().arrButtonFS[2].uValueCurrent, 99u);
}

TEST_F(TEMPLATE_MODE, PageSelectReportFollowsTheCount) {
  EXPECT_EQ(send({0xAF, 3, 2}), 0);
  EXPECT_EQ(acknowledged, std::vector<int32_t>{0});
  EXPECT_EQ(tmpl().uPageCurrent, 0u);  // page 3 lies beyond the count
  EXPECT_EQ(send({0xAF, 1, 0}), 0);    // count 0 keeps the count
  EXPECT_EQ(tmpl().uPageCount, 2u);
  EXPECT_EQ(tmpl().uPageCurrent, 1u);
  // Page 1 is current here but falls outside the new count of 1. Its working copy is then dropped,
  // not saved, so the stored value stays 0 and not 55.
  tmpl().arrButtonFS[0].uValueCurrent = 55;
  EXPECT_EQ(send({0xAF, 5, 1}), 0);  // both the request and page 1 beyond a count of 1
  EXPECT_EQ(tmpl().uPageCount, 1u);
  EXPECT_EQ(tmpl().uPageCurrent, 0u);
  EXPECT_EQ(tmpl().pageData[1].asButtons[0].uValueCurrent, 0u);  // saving nothing
}

TEST_F(TEMPLATE_MODE, PageReportKeepsCurrentValuesWhereTheMaskSaysSo) {
  // Page 0 is current, so its latest values are in the working copy. The 100 has to be carried
  // over from there; taken from the stored page, the button would fall back to an older value.
  tmpl().arrButtonFS[1].uValueCurrent = 100;        // the working copy of page 0
  tmpl().pageData[1].asERPs[4].uValueCurrent = 77;  // a stored page
  EXPECT_EQ(send(pageReport(0, 40, 9, 0x00, 0x01)), 0);
  EXPECT_EQ(tmpl().arrButtonFS[1].uNumber, 41u);  // reloaded at once
  EXPECT_EQ(tmpl().arrButtonFS[1].uValueCurrent, 100u);
  EXPECT_EQ(tmpl().arrERPs[0].uValueCurrent, 9u);  // mask bit set
  EXPECT_EQ(tmpl().arrERPs[1].uValueCurrent, 0u);
  EXPECT_EQ(tmpl().arrButtonLEDs[0], 5u);
  // Here the masks are the other way round: the buttons take the 9, while encoder 4 keeps its 77
  // and still gets the new number 60 + 8 + 4 = 72.
  EXPECT_EQ(send(pageReport(1, 60, 9, 0xFF, 0x00)), 0);
  EXPECT_EQ(tmpl().pageData[1].asButtons[7].uValueCurrent, 9u);
  EXPECT_EQ(tmpl().pageData[1].asERPs[4].uValueCurrent, 77u);
  EXPECT_EQ(tmpl().pageData[1].asERPs[4].uNumber, 72u);
  EXPECT_EQ(tmpl().arrButtonFS[0].uNumber, 40u);  // page 0 still shown
  // Pages are numbered from 0 to 15. A report for page 16 still returns 0 but must not write
  // beyond the stored pages.
  EXPECT_EQ(send(pageReport(16, 1, 1, 0xFF, 0xFF)), 0);  // ignored
  EXPECT_EQ(tmpl().pageData[15].asButtons[0].uType, 0u);
}

TEST_F(TEMPLATE_MODE, ReportsShorterThanTheirLayoutAreRefused) {
  Bytes page = pageReport(0, 40, 9, 0xFF, 0xFF);
  page.pop_back();
  const uint32_t pedals = kK32 ? 73 : 145;
  // These lengths lie just under the layouts: 203 of 204 bytes for a page, 44 of 45 for wheels and
  // strip, 128 of 129 for the zones. A handler that accepted one would go on into the 0xEE bytes
  // that send() puts behind it.
  const std::vector<std::pair<std::string, Bytes>> shortReports = {
      {"page", page},
      {"wheels and strip", Bytes(44, 0xA2)},
      {"pedals", Bytes(pedals - 1, 0xA3)},
      {"zones", Bytes(128, 0xA4)},
      {"page select", {0xAF, 1}},
      {"operating modes", Bytes(14, 0xA0)},
      {"command", Bytes(32, 0xF4)},
      {"brightness", {0xF3}},
      {"key LEDs", Bytes(M4_LED_KEY_COUNT, 0x82)},
  };
  for (const auto &[name, report] : shortReports) {
    SCOPED_TRACE(name);
    EXPECT_NE(send(report), 0);
  }
  // A refused report is not acknowledged, and button 0 still at 112 shows that the page report
  // changed nothing. The pedal report at full length is the counter-check: it is taken, and its
  // zeros clear the pedal's type.
  EXPECT_TRUE(acknowledged.empty());
  EXPECT_EQ(tmpl().arrButtonFS[0].uNumber, 112u);
  Bytes pedalReport(pedals, 0);
  pedalReport[0] = 0xA3;
  EXPECT_EQ(send(pedalReport), 0);
  EXPECT_EQ(tmpl().arrPedals[0].uType, 0u);
}

// This goes through the link instead of send(), so the received length has to reach the handler
// along the real path. The page select afterwards shows that a refused report does not block the
// next one.
TEST_F(TEMPLATE_MODE, AShortReportFromLinuxIsNotReadOnIntoOlderBytes) {
  linuxOpen(kHid);
  ASSERT_TRUE(linuxSend(kHid, Bytes(203, 0xA1)));  // one byte short
  runFor(1);
  EXPECT_EQ(linesContaining("[ERR  ]Intercore HID: error processing report 0xa1."), 1u);
  ASSERT_TRUE(linuxSend(kHid, {0xAF, 1, 2}));
  runFor(1);
  EXPECT_EQ(tmpl().uPageCurrent, 1u);
}

TEST_F(TEMPLATE_MODE, ZonesRebuildTheNoteTable) {
  EXPECT_EQ(send(zonesReport({{59}, {0x80}})), 0);
  EXPECT_EQ(tmpl().arrNoteInfo[59].uZone, 0u);
  EXPECT_EQ(tmpl().arrNoteInfo[60].uZone, 1u);
  EXPECT_EQ(tmpl().arrNoteInfo[127].uZone, 1u);
  // A latch set on a note must not survive new zones, so the rebuild has to clear it together with
  // the zone number.
  tmpl().arrNoteInfo[5].uLatch = 1;
  // Each zone starts after the last note covered so far: zone 0 takes 0-20 and zone 2 takes 21-30.
  // The remaining zones end at 0 and cover nothing, which leaves notes 31-127 with zone 15.
  EXPECT_EQ(send(zonesReport({{20}, {10}, {30}})), 0);  // zone 1 ends below the next note: it covers nothing
  EXPECT_EQ(tmpl().arrNoteInfo[20].uZone, 0u);
  EXPECT_EQ(tmpl().arrNoteInfo[21].uZone, 2u);
  EXPECT_EQ(tmpl().arrNoteInfo[31].uZone, 15u);  // left over
  EXPECT_EQ(tmpl().arrNoteInfo[127].uZone, 15u);
  EXPECT_EQ(tmpl().arrNoteInfo[5].uLatch, 0u);
}

TEST_F(TEMPLATE_MODE, EveryTemplateReportRedrawsTheLeds) {
  EXPECT_EQ(send(zonesReport({{0xFF, 0, 0, 0x20, 0x01, 0x10}})), 0);  // LED mode 2: colour B
  EXPECT_EQ(shown(kKeyLed), 0x10u);
  Bytes strip = {0xA2};
  strip.resize(45, 0);
  // Index 37 lies behind the report ID, two wheel records of 12 bytes and the strip's own record.
  strip[1 + 24 + 12] = 0x30;  // tip colour
  EXPECT_EQ(send(strip), 0);
  if (!kK32) {
    EXPECT_EQ(shown(51), 0x30u);
  }
  EXPECT_EQ(send(pageReport(0, 40, 127, 0xFF, 0xFF)), 0);
  EXPECT_EQ(shown(kButtonLed + 7), 5u * 4 + 2);  // page colour 5, value above A: level 2
}

TEST_F(TEMPLATE_MODE, HostFeedbackKeepsEveryPageInStep) {
  ROUTING_MIDI_vInit();
  // The top digit 2 marks a packet with a MIDI 1.0 channel voice message, followed by group 0 and
  // the three message bytes B0 70 40.
  const Ump button0 = {{0x20B07040u}};  // control change 112, value 64
  EXPECT_EQ(ROUTING_MIDI_eUSBRx(&button0), 0);
  // The message waits in the embedded-MIDI task's queue, so record and LED change once the task
  // has run.
  runFor(1);
  EXPECT_EQ(tmpl().arrButtonFS[0].uValueCurrent, 64u);
  EXPECT_EQ(shown(kButtonLed), kWhite * 4 + 2);
  // Page 1 is not shown, so its stored record takes the 127 while the LED keeps showing page 0's
  // button. Selecting page 1 then draws the button at level 2 without a further message.
  const Ump page1Button3 = {{0x20B07B7Fu}};  // control change 123: page 1's button 3
  EXPECT_EQ(ROUTING_MIDI_eUSBRx(&page1Button3), 0);
  runFor(1);
  EXPECT_EQ(tmpl().pageData[1].asButtons[3].uValueCurrent, 127u);
  EXPECT_EQ(shown(kButtonLed + 3), kWhite * 4);
  EXPECT_EQ(send({0xAF, 1, 2}), 0);
  EXPECT_EQ(shown(kButtonLed + 3), kWhite * 4 + 2);
}

TEST_F(TEMPLATE_MODE, ButtonLedByMode) {
  struct Case {
    uint8_t type, ledMode;
    uint16_t a, current;
    uint8_t code;
  };
  // Colour 3 gives code 12 at level 0 and 14 at level 2. Mode 1 stays at level 0 and mode 2 at
  // level 2 whatever the value; mode 3 compares with A, so 5 against 5 is still level 0 and 6 is
  // level 2. Modes 0, 5 and 7 give 0, as does a button without a type.
  const std::vector<Case> cases = {
      {MIDI_TYPE_NONE, 2, 0, 0, 0},         {MIDI_TYPE_CONTROL_CHANGE, 0, 0, 9, 0},
      {MIDI_TYPE_CONTROL_CHANGE, 1, 0, 9, 12}, {MIDI_TYPE_CONTROL_CHANGE, 2, 0, 0, 14},
      {MIDI_TYPE_CONTROL_CHANGE, 3, 5, 5, 12}, {MIDI_TYPE_CONTROL_CHANGE, 3, 5, 6, 14},
      {MIDI_TYPE_CONTROL_CHANGE, 4, 5, 6, 14}, {MIDI_TYPE_CONTROL_CHANGE, 5, 0, 9, 0},
      {MIDI_TYPE_CONTROL_CHANGE, 7, 0, 9, 0},
  };
  tmpl().arrButtonLEDs[2] = 3;
  for (const Case &c : cases) {
    MidiControlRecord &r = tmpl().arrButtonFS[2];
    r = MidiControlRecord{c.type, 1, 0, static_cast<uint8_t>(c.ledMode << 4), c.a, 127, c.current, 0};
    // A start value that no row expects, so a row with code 0 passes only if the function really
    // wrote the 0.
    uint8_t code = 0xEE;
    EXPECT_EQ(Buttons_iUpdateLED(2, &code), 0);
    EXPECT_EQ(code, c.code) << "LED mode " << int{c.ledMode};
  }
  uint8_t code;
  EXPECT_EQ(Buttons_iUpdateLED(8, &code), 1);
}

TEST_F(TEMPLATE_MODE, KeyLedByZone) {
  struct Case {
    Bytes zone;
    uint32_t type;
    uint8_t code;
  };
  // The fourth byte holds the LED mode in bits 4-6 and the off flag in bit 7, which overrides the
  // mode. Mode 1 shows colour A, mode 2 colour B, and mode 3 colour B while the key is down and A
  // when it is up. A key whose note is transposed past 127 stays dark even in mode 1.
  const std::vector<Case> cases = {
      {{0xFF, 0, 0, 0x80 | 0x10, 1, 2}, KEYBED_EVENT_KEY_DOWN, 0},  // zone off
      {{0xFF, 0, 0, 0x00, 1, 2}, KEYBED_EVENT_KEY_DOWN, 0},
      {{0xFF, 0, 0, 0x10, 1, 2}, KEYBED_EVENT_KEY_DOWN, 1},
      {{0xFF, 0, 0, 0x20, 1, 2}, KEYBED_EVENT_KEY_UP, 2},
      {{0xFF, 0, 0, 0x30, 1, 2}, KEYBED_EVENT_KEY_DOWN, 2},
      {{0xFF, 0, 0, 0x30, 1, 2}, KEYBED_EVENT_KEY_UP, 1},
      {{0xFF, 0, 0, 0x40, 1, 2}, KEYBED_EVENT_KEY_DOWN, 1},  // latch flag clear
      {{0xFF, 0, 0, 0x70, 1, 2}, KEYBED_EVENT_KEY_DOWN, 2},
      {{0xFF, 110, 0, 0x10, 1, 2}, KEYBED_EVENT_KEY_DOWN, 0},  // beyond 127 after transposition
  };
  for (const Case &c : cases) {
    ASSERT_EQ(send(zonesReport({c.zone})), 0);
    uint8_t code = 0xEE;
    EXPECT_EQ(Keybed_iUpdateLED(key(c.type, 0, 0), &code), 0);
    EXPECT_EQ(code, c.code) << "settings " << int{c.zone[3]} << ", type " << c.type;
  }
  uint8_t code;
  EXPECT_EQ(Keybed_iUpdateLED(key(KEYBED_EVENT_KEY_PRESSURE, 0, 0), &code), 1);
  EXPECT_EQ(Keybed_iUpdateLED(key(KEYBED_EVENT_KEY_DOWN, M4_LED_KEY_COUNT, 0), &code), 1);
}

TEST_F(TEMPLATE_MODE, KeysPlayTheirZonesAndKeepTheirNotesAcrossAnOctaveChange) {
  const uint32_t root = MIDI_ROOT_KEY_DEFAULT;
  // Zone 0 ends at root + 1, so key 2, on root + 2, falls into zone 1 and sounds three higher, as
  // root + 5. The channel byte counts from 0: 2 gives status 0x92.
  ASSERT_EQ(send(zonesReport({{static_cast<uint8_t>(root + 1), 0, 2, 0x07}, {0xFF, 3, 5, 0x03}})), 0);
  Ump ump{};
  // Key 0 in zone 0 (channel 3, Fixed curve), key 2 in zone 1 (channel 6, up 3, Linear).
  ASSERT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_DOWN, 0, 5000), &ump), 0);
  EXPECT_EQ(ump.auWords[0], 0x20920000u | (root << 8) | 127u);
  ASSERT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_DOWN, 2, 90), &ump), 0);
  EXPECT_EQ(ump.auWords[0], 0x20950000u | ((root + 5) << 8) | 127u);
  Buttons_puGetReport()[2] = 0x10;  // Shift held: a semitone
  // The root moves while key 2 is held. Its pressure and key-up must still carry root + 5 on
  // channel 6, the note that was started; with a note worked out anew, the note-off would miss it
  // and the note would hang.
  OctaveSection_vNotifyChange(OCTAVE_SECTION_UP);
  EXPECT_EQ(OctaveSection_iGetRootKey(), static_cast<int32_t>(root + 1));
  uint8_t item[KEYBED_POLYAT_ITEM_LENGTH];
  ASSERT_EQ(Keybed_PolyAT_iGetCompensationDefault(item, sizeof item), 0);
  ASSERT_EQ(Keybed_PolyAT_iSetCompensation(item, sizeof item), 0);
  if (!kK32) {
    ASSERT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_PRESSURE, 2, 0), &ump), 0);
    EXPECT_EQ(ump.auWords[0], 0x20A50000u | ((root + 5) << 8) | 127u);
    EXPECT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_PRESSURE, 2, 0), &ump), 1);  // unchanged
  }
  ASSERT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_UP, 2, 100), &ump), 0);
  // The mask leaves the release velocity unchecked; status, channel and note are what must match
  // the note-on.
  EXPECT_EQ(ump.auWords[0] & 0xFFFFFF00u, 0x20850000u | ((root + 5) << 8));
  EXPECT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_UP, 2, 100), &ump), 1);  // forgotten
  EXPECT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_PRESSURE, 2, 0), &ump), 1);
  // Key 0 now plays root + 1, which lies in zone 0 still; a key in an off zone plays nothing.
  ASSERT_EQ(send(zonesReport({{0xFF, 0, 0, 0x80}})), 0);
  EXPECT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_DOWN, 1, 500), &ump), 1);
  ASSERT_EQ(send(zonesReport({{0xFF, 127, 0, 0x03}})), 0);
  // The root has moved up by one, so key 1 starts from at least note 2, and adding 127 passes the
  // highest MIDI note for any default root.
  EXPECT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_DOWN, 1, 500), &ump), 1);  // past 127
  EXPECT_EQ(Keybed_iCreateMIDIMessage(key(KEYBED_EVENT_KEY_DOWN, M4_LED_KEY_COUNT, 500), &ump), 1);
}

TEST_F(TEMPLATE_MODE, OctaveSectionWithinTheModelsLimits) {
  const int32_t root = MIDI_ROOT_KEY_DEFAULT;
  const int32_t highest = MIDI_ROOT_KEY_HIGHEST;
  int32_t expected = root;
  // The loop follows the build's own highest root, so the test fits models with different limits.
  // Once another 12 semitones no longer fit, the next press must leave the root where it is and
  // not take a part step.
  while (expected + 12 <= highest) {
    OctaveSection_vNotifyChange(OCTAVE_SECTION_UP);
    expected += 12;
    EXPECT_EQ(OctaveSection_iGetRootKey(), expected);
  }
  OctaveSection_vNotifyChange(OCTAVE_SECTION_UP);  // refused
  EXPECT_EQ(OctaveSection_iGetRootKey(), expected);
  // LED 48 stands for up and 47 for down. The code rises from 0x44 to 0x46, level 0 to level 2, on
  // the side towards which the root has moved from its default; below the default it is the down
  // LED instead.
  OctaveSection_vInitLEDs();
  EXPECT_EQ(shown(48), 0x46u);
  EXPECT_EQ(shown(47), 0x44u);
  OctaveSection_vNotifyChange(OCTAVE_SECTION_RESET);
  EXPECT_EQ(OctaveSection_iGetRootKey(), root);
  expected = root;
  while (expected - 12 >= 0) {
    OctaveSection_vNotifyChange(OCTAVE_SECTION_DOWN);
    expected -= 12;
  }
  EXPECT_EQ(OctaveSection_iGetRootKey(), expected);
  OctaveSection_vNotifyChange(OCTAVE_SECTION_DOWN);  // below 0: refused
  EXPECT_EQ(OctaveSection_iGetRootKey(), expected);
  uint8_t up = 0;
  uint8_t down = 0;
  OctaveSection_vUpdateLEDs(&up, &down);
  EXPECT_EQ(up, 0x44u);
  EXPECT_EQ(down, 0x46u);
}

TEST_F(TEMPLATE_MODE, AnOctaveChangeRedrawsTheKeyLeds) {
  // The first zone ends at the default root, so the colours change between keys 0 and 1. An octave
  // down, key 12 plays that root, and the change must move to between keys 12 and 13 without a new
  // report.
  ASSERT_EQ(send(zonesReport({{static_cast<uint8_t>(MIDI_ROOT_KEY_DEFAULT), 0, 0, 0x10, 7, 8}, {0xFF, 0, 0, 0x10, 9, 9}})),
            0);
  EXPECT_EQ(shown(kKeyLed), 7u);
  EXPECT_EQ(shown(kKeyLed + 1), 9u);
  OctaveSection_vNotifyChange(OCTAVE_SECTION_DOWN);
  EXPECT_EQ(shown(kKeyLed + 12), 7u);
  EXPECT_EQ(shown(kKeyLed + 13), 9u);
}

TEST_F(TEMPLATE_MODE, MessageMakersPostTheirMessagesForFeedback) {
  ASSERT_EQ(send(pageReport(1, 112, 0, 0xFF, 0xFF)), 0);  // page 1's button 0 is control change 112 too
  Ump ump{};
  ASSERT_EQ(Buttons_iCreateMIDIMessage(0, 1, &ump), 0);  // toggle on press
  EXPECT_EQ(ump.auWords[0], 0x20B0707Fu);
  EXPECT_EQ(Buttons_iCreateMIDIMessage(0, 0, &ump), 1);
  EXPECT_EQ(Buttons_iCreateMIDIMessage(8, 1, &ump), 1);
  // The message made by button 0 was also posted to the embedded-MIDI task, which handles it like
  // feedback from a host. Page 1's button on the same controller therefore follows to 127, but not
  // before the task has run.
  runFor(1);
  EXPECT_EQ(tmpl().pageData[1].asButtons[0].uValueCurrent, 127u);
  ASSERT_EQ(Pedals_iCreateMIDIMessageFootswitch(3, 1, &ump), 0);
  EXPECT_EQ(ump.auWords[0], 0x20B0437Fu);
  EXPECT_EQ(Pedals_iCreateMIDIMessageFootswitch(8, 1, &ump), 1);
  // Sets the position from which encoder 2 counts. From 500 to 600 is 100 counts, 12.7 values,
  // rounded to 13 or 0x0D.
  ERP_vUpdateValueRaw(2, 500);
  ASSERT_EQ(ERP_iCreateMIDIMessageAngle(2, 600, &ump), 0);
  EXPECT_EQ(ump.auWords[0], 0x20B0100Du);  // control change 16: 100 counts over 0-127
  // Positions run from 0 to 999, so 1000 is refused and not taken for a full turn back to 0.
  EXPECT_EQ(ERP_iCreateMIDIMessageAngle(2, 1000, &ump), 1);
  EXPECT_EQ(ERP_iCreateMIDIMessageAngle(8, 10, &ump), 1);
  EXPECT_EQ(Touchstrip_iCreateMIDIMessage(1, 500, &ump), 1);
  ASSERT_EQ(Touchstrip_iCreateMIDIMessage(0, kK32 ? 4095 : 1023, &ump), 0);  // the strip's top
  EXPECT_EQ(ump.auWords[0], 0x20B0097Fu);
}

TEST_F(TEMPLATE_MODE, SystemMessagesLeaveAsSystemPackets) {
  Bytes pedals = {0xA3};
  pedals = concat({pedals, recordBytes(MIDI_TYPE_SONG_POSITION, 0, 0, 0, 0, 16383)});
  pedals.resize(kK32 ? 73 : 145, 0);
  ASSERT_EQ(send(pedals), 0);
  // With the maximum at the full reading of 4095, the pedal's top maps to B exactly: 16383, which
  // is sent as 0x7F 0x7F.
  ASSERT_EQ(MIDI_Embedded_iSetControlCalibration(MIDI_EMBEDDED_CALIBRATE_MAXIMUM, MIDI_EMBEDDED_CONTROL_PEDALS, 0, 4095), 0);
  Ump ump{};
  ASSERT_EQ(Pedals_iCreateMIDIMessageAnalog(0, 4095, &ump), 0);
  // Song position is a system message without a channel, so the packet type is 1 where channel
  // messages have 2.
  EXPECT_EQ(ump.auWords[0], 0x10F27F7Fu);
  EXPECT_EQ(Pedals_iCreateMIDIMessageAnalog(4, 4095, &ump), 1);
}

TEST_F(TEMPLATE_MODE, WheelsUseTheirCalibrationAndDeadZone) {
  // Two 16-bit values with the low byte first, the pitch wheel's and then the modulation wheel's:
  // FF 07 is 0x07FF. The centres below use the same layout, and 0 there means that the wheel has
  // no centre and is scaled in one line.
  uint8_t item[4] = {0xFF, 0x07, 0xFF, 0x07};  // maxima 2047
  ASSERT_EQ(MIDI_Embedded_iSetWheelMax(item, 4), 0);
  item[0] = 0xFF;
  item[1] = 0x03;
  item[2] = 0;
  item[3] = 0;
  ASSERT_EQ(MIDI_Embedded_iSetWheelCenter(item, 4), 0);  // pitch centre 1023, modulation 0
  Ump ump{};
  // The result 1 is no refusal of the reading: the default template already holds 8192, and an
  // unchanged value makes no message.
  EXPECT_EQ(Wheels_iCreateMIDIMessage(0, 1000, &ump), 1);  // in the dead zone: still 8192
  ASSERT_EQ(Wheels_iCreateMIDIMessage(0, 2047, &ump), 0);
  EXPECT_EQ(ump.auWords[0], 0x20E07F7Fu);
  ASSERT_EQ(Wheels_iCreateMIDIMessage(1, 2047, &ump), 0);
  EXPECT_EQ(ump.auWords[0], 0x20B0017Fu);
  EXPECT_EQ(Wheels_iCreateMIDIMessage(2, 2047, &ump), 1);
}

TEST_F(TEMPLATE_MODE, CurrentValuesReportLayout) {
  for (uint32_t i = 0; i < 8; ++i) {
    tmpl().arrButtonFS[i].uValueCurrent = static_cast<uint16_t>(i + 1);
    tmpl().arrERPs[i].uValueCurrent = static_cast<uint16_t>(0x100 + i);
  }
  tmpl().sTouchstrip.uValueCurrent = 0x300;
  for (uint32_t j = 0; j < 4; ++j) {
    tmpl().arrPedals[j].uValueCurrent = static_cast<uint16_t>(0x400 + j);
    // Slots 8 + 2j and 9 + 2j are the two footswitches of pedal j, and the report places them
    // right after that pedal's own value. The values 0x400, 0x500 and 0x600 plus j make a swapped
    // field visible.
    tmpl().arrButtonFS[8 + 2 * j].uValueCurrent = static_cast<uint16_t>(0x500 + j);
    tmpl().arrButtonFS[9 + 2 * j].uValueCurrent = static_cast<uint16_t>(0x600 + j);
  }
  uint8_t *report = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(HID_In_iGetReportPtr(0xAA, &report, &length), 0);
  // One ID byte and 31 values of two bytes: 8 buttons, 8 encoders, 2 wheels, the strip, and three
  // for each of the 4 pedals.
  ASSERT_EQ(length, 63u);
  std::vector<uint16_t> values;
  for (uint32_t i = 0; i < 31; ++i) {
    values.push_back(ByteOrder_uGetU16(&report[1 + 2 * i]));
  }
  EXPECT_EQ(report[0], 0xAAu);
  EXPECT_EQ(values, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106,
                                           0x107, 8192, 0, 0x300, 0x400, 0x500, 0x600, 0x401, 0x501, 0x601, 0x402,
                                           0x502, 0x602, 0x403, 0x503, 0x603}));
}

// A control task maps while a report arrives from the USB interrupt: the
// records change only when the embedded-MIDI task runs, between mappings.
TEST_F(TEMPLATE_MODE, AReportArrivingWhileAControlMapsWaitsForTheTask) {
  // With its priority locked the embedded-MIDI task cannot run, so the report is accepted but its
  // records have to wait until the unlock.
  Sch_vLockTask(MIDI_EMBEDDED_PRIORITY);  // the control task has the processor
  Ump ump{};
  ERP_vUpdateValueRaw(0, 0);
  ASSERT_EQ(send(pageReport(0, 40, 100, 0xFF, 0xFF), HID_SOURCE_USB), 0);
  EXPECT_EQ(acknowledged, std::vector<int32_t>{0});  // copied: the endpoint is free again
  ASSERT_EQ(ERP_iCreateMIDIMessageAngle(0, 100, &ump), 0);
  EXPECT_EQ(ump.auWords[0], 0x20B00E0Du);  // still control change 14 from 0
  EXPECT_EQ(tmpl().arrERPs[0].uValueCurrent, 13u);
  Sch_vUnlockTask(MIDI_EMBEDDED_PRIORITY);
  runFor(1);
  EXPECT_EQ(tmpl().arrERPs[0].uNumber, 48u);
  // The report's 100 replaces the 13 left by the mapping, because its encoder mask has all bits
  // set.
  EXPECT_EQ(tmpl().arrERPs[0].uValueCurrent, 100u);
}

// The USB host's report (an interrupt) arrives while Linux's is being
// copied: each is copied whole into its own place, and they are applied in
// the order they took their places.
TEST_F(TEMPLATE_MODE, AReportFromTheHostWhileLinuxsIsCopiedIsAppliedAfterIt) {
  // The lambda given to the simulator has no captures, so the report and the result it uses must
  // be static and not plain locals.
  static Bytes fromLinux;
  static Bytes fromHost;
  static int32_t hostResult;
  fromLinux = zonesReport({{59}, {0x80}});
  fromHost = zonesReport({{20}, {0x80}});
  // -1 until the interrupt has run, so the later check for 0 also proves that it fired.
  hostResult = -1;
  Sim_vInterruptWhenEnabled([] {
    hostResult = HID_Out_iMIDIAssignmentRxCallback(fromHost.data(), static_cast<uint32_t>(fromHost.size()));
  });
  EXPECT_EQ(HID_Out_iMIDIAssignmentRxCallback(fromLinux.data(), static_cast<uint32_t>(fromLinux.size())), 0);
  EXPECT_EQ(hostResult, 0);
  runFor(1);
  // The host's zones split after note 20 and Linux's after note 59. Note 59 in zone 1 therefore
  // shows that the host's report was applied last.
  EXPECT_EQ(tmpl().arrNoteInfo[20].uZone, 0u);
  EXPECT_EQ(tmpl().arrNoteInfo[59].uZone, 1u);
}

TEST_F(TEMPLATE_MODE, AFullQueueHoldsMidiInputBack) {
  Sch_vLockTask(MIDI_EMBEDDED_PRIORITY);
  // Filled exactly to the level the queue still counts as having room; one more message crosses
  // it. The lock keeps the task from emptying the queue between the two checks.
  for (uint32_t i = 0; i < MIDI_EMBEDDED_QUEUE_ROOM_LEVEL; ++i) {
    ASSERT_EQ(Sch_ePostEvent(MIDI_EMBEDDED_PRIORITY, MIDI_EMBEDDED_SIGNAL_MESSAGE, 0x903C40), SCH_OK);
  }
  EXPECT_EQ(MIDI_Embedded_eGetStatusBuffer(), 0);
  EXPECT_EQ(ROUTING_MIDI_eGetStatusBuffersRx(), 0);
  ASSERT_EQ(Sch_ePostEvent(MIDI_EMBEDDED_PRIORITY, MIDI_EMBEDDED_SIGNAL_MESSAGE, 0x903C40), SCH_OK);
  EXPECT_EQ(MIDI_Embedded_eGetStatusBuffer(), 1);
  EXPECT_NE(ROUTING_MIDI_eGetStatusBuffersRx(), 0);
  Sch_vUnlockTask(MIDI_EMBEDDED_PRIORITY);
  runFor(1);
  EXPECT_EQ(ROUTING_MIDI_eGetStatusBuffersRx(), 0);
}

// The K32 reads its sliders instead (its own build).
#if !defined(M4_MODEL_K32)
TEST_F(TEMPLATE_MODE, CalibrationCapturesWithEachKindsMargin) {
  uint8_t *strip = Touchstrip_Copro_puGetReport();
  // A reading this near the top makes the margin run out of 16 bits: the minimum would be 0xFFF0 +
  // 48 = 0x10020 and must stop at 0xFFFF. The centre is taken without a margin, and the maximum
  // goes down by 48 to 0xFFC0.
  strip[TOUCHSTRIP_COPRO_REPORT_WHEELS] = 0xF0;  // pitch wheel raw 0xFFF0
  strip[TOUCHSTRIP_COPRO_REPORT_WHEELS + 1] = 0xFF;
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_MINIMUM, MIDI_EMBEDDED_CONTROL_WHEELS, 0), 0);
  EXPECT_EQ(MIDI_Embedded_psGetWheelCalibration(0)->uMin, 0xFFFFu);  // 0xFFF0 + 48, limited
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_CENTRE, MIDI_EMBEDDED_CONTROL_WHEELS, 0), 0);
  EXPECT_EQ(MIDI_Embedded_psGetWheelCalibration(0)->uCenter, 0xFFF0u);
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_MAXIMUM, MIDI_EMBEDDED_CONTROL_WHEELS, 0), 0);
  EXPECT_EQ(MIDI_Embedded_psGetWheelCalibration(0)->uMax, 0xFFF0u - 48u);
  // Wheel 1 reads 0, so the margin would go below zero; without the limit, 0 - 48 would wrap round
  // to a very large maximum.
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_MAXIMUM, MIDI_EMBEDDED_CONTROL_WHEELS, 1), 0);
  EXPECT_EQ(MIDI_Embedded_psGetWheelCalibration(1)->uMax, 0u);  // raw 0 - 48, limited
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_MAXIMUM, MIDI_EMBEDDED_CONTROL_PEDALS, 2), 0);
  EXPECT_EQ(MIDI_Embedded_psGetPedalCalibration(2)->uMax, 0u);
  // Refused: a centre for a pedal, a third wheel, a fifth pedal, another kind.
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_CENTRE, MIDI_EMBEDDED_CONTROL_PEDALS, 0), 1);
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_MINIMUM, MIDI_EMBEDDED_CONTROL_WHEELS, 2), 1);
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_MINIMUM, MIDI_EMBEDDED_CONTROL_PEDALS, 4), 1);
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_MINIMUM, 1, 0), 1);
  EXPECT_EQ(MIDI_Embedded_iCalibrateControl(MIDI_EMBEDDED_CALIBRATE_NOTHING, MIDI_EMBEDDED_CONTROL_PEDALS, 0), 0);
  MIDI_Embedded_vSaveControlCalibration();
  uint8_t *page = nullptr;
  uint32_t length = PERSISTENT_DATA_PAGE_SIZE;
  // Page 10 of 32 bytes begins at byte 320. Wheel 0's minimum, centre and maximum are found there
  // at offsets 0, 4 and 8, low byte first.
  ASSERT_EQ(PERSISTENT_DATA_iGetPtrPage(&page, 10, &length), 0);  // bytes 320-351
  EXPECT_EQ(ByteOrder_uGetU16(&page[0]), 0xFFFFu);
  EXPECT_EQ(ByteOrder_uGetU16(&page[4]), 0xFFF0u);
  EXPECT_EQ(ByteOrder_uGetU16(&page[8]), 0xFFF0u - 48u);
}
#endif

}  // namespace
}  // namespace m4_test
