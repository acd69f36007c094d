// The routing hub, with its real sinks on the simulator: Linux on the MIDI
// channel, the DIN output's UART, the template-mode task and the USB host's
// functions, which refuse while the USB device is not up.
#include <string>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

extern "C" {
#include "hid/hid_out.h"
#include "leds/leds_frame_buffer.h"
#include "midi_embedded/midi_embedded_interface.h"
#include "midi_embedded/midi_embedded_template.h"
#include "routing/routing.h"
#include "routing/routing_indicators.h"
#include "routing/routing_midi.h"
}

namespace m4_test {
namespace {

// Puts control reports, MIDI packets and operating mode reports into the hub and checks what comes
// out at Linux, the DIN output, the USB host and the MIDI template. Each test starts with the
// handshake stage reached and Linux's MIDI channel open, and most then set destinations with
// operatingModes(). The sinks are read after some simulated time has passed, and they accumulate,
// so a test that sends repeatedly compares only what is new.
#define ROUTING M4_SUITE(Routing)
class ROUTING : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // The list is static and outlives a test, so leftovers from an earlier test in the same
    // process would break the empty() check.
    acknowledged.clear();
    bootToHandshake();
    linuxOpen(kMidi);
  }

  // Sends 0xA0 and up to 14 bytes: eight destinations, one per control group, then six indicator
  // sources. A shorter list is filled up with zeros, which are values too, so the tests pass all
  // 14.
  static int32_t operatingModes(const Bytes &bytes) {
    Bytes report = concat({{0xA0}, bytes});
    report.resize(15, 0);
    return HID_Out_iReportRxCallback(report.data(), 15, HID_SOURCE_LINUX, acknowledge);
  }

  // Static because the callback is a plain function without a context pointer.
  static inline std::vector<int32_t> acknowledged;

 private:
  static void acknowledge(int32_t result) { acknowledged.push_back(result); }
};

TEST_F(ROUTING, AnInvalidDestinationLeavesItsGroupWhileTheOthersApply) {
  EXPECT_EQ(ROUTING_CONTROLS_uGetMaskHIDToUSB(), 0xFEu);
  EXPECT_EQ(ROUTING_CONTROLS_uGetMaskHIDToLinux(), 0x00u);
  // The third destination, 0x40, is the invalid one. The call returns 1 although the other bytes
  // take effect.
  EXPECT_EQ(operatingModes({0x03, 0x08, 0x40, 0x10, 0x10, 0x10, 0x10, 0x10, 1, 1, 1, 1, 1, 1}), 1);
  EXPECT_TRUE(acknowledged.empty());  // refused: the sender releases it
  EXPECT_EQ(ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_KEYS), 0x03u);
  EXPECT_EQ(ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_PEDALS), 0x08u);
  EXPECT_EQ(ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_TOUCHSTRIP), 0x10u);
  // Bit n stands for destination byte n. Byte 1 (0x08) gives bit 1, and the refused byte 2 keeps
  // its USB default as bit 2: 0x06. Bytes 3 to 7 (0x10) move to Linux: 0xF8.
  EXPECT_EQ(ROUTING_CONTROLS_uGetMaskHIDToUSB(), 0x06u);
  EXPECT_EQ(ROUTING_CONTROLS_uGetMaskHIDToLinux(), 0xF8u);
  EXPECT_EQ(ROUTING_INDICATORS_eGetSourceActive(5), 1u);
  EXPECT_EQ(linesContaining("[ERR  ]ROUTING_eUpdateOperatingModes: Updating control destinations failed with code 1."),
            1u);
  EXPECT_EQ(linesContaining("Updating indicator sources failed"), 0u);
}

TEST_F(ROUTING, NewIndicatorSourcesRedrawEveryLed) {
  ASSERT_EQ(ROUTING_INDICATORS_eUpdateSingle(100, 0x06, 0), 0);
  LedsFrameEntry entry;
  EXPECT_EQ(LEDs_FrameBuffer_eGetItemForProcessing(100, &entry), 0);  // layer 3 is shown
  // The last byte, 4, is no valid source. The five zeros before it are applied, so LED 100 changes
  // to the layer written above.
  EXPECT_EQ(operatingModes({1, 8, 8, 8, 8, 8, 8, 8, 0, 0, 0, 0, 0, 4}), 1);
  EXPECT_EQ(linesContaining("[ERR  ]ROUTING_eUpdateOperatingModes: Updating indicator sources failed with code 1."),
            1u);
  uint32_t redrawn = 0;
  for (uint32_t led = 0; led < LEDS_COUNT; ++led) {
    // The call returns 1 for an LED that is due and 0 otherwise, so the sum reaches LEDS_COUNT
    // only if every LED was marked, including those whose source stayed the same.
    redrawn += static_cast<uint32_t>(LEDs_FrameBuffer_eGetItemForProcessing(led, &entry));
    if (led == 100) {
      EXPECT_EQ(entry.uCode, 0x06u);
    }
  }
  EXPECT_EQ(redrawn, LEDS_COUNT);
  EXPECT_EQ(ROUTING_INDICATORS_eGetSourceActive(5), 3u);  // the invalid byte left its group alone
}

// The fixed MIDI rules: where a UMP goes by its source and group.
struct MidiRule {
  std::string name;
  int32_t (*route)(const Ump *);
  Ump packet;
  int32_t result;
  bool toLinux;
  // The MIDI 1.0 bytes expected on the wire; empty when nothing may be sent.
  Bytes toDin;
  bool toTemplate;
};

TEST_F(ROUTING, MidiFollowsTheFixedRules) {
  // The second hex digit of the first word is the group: 0x23903C40 is a note on for group 3, the
  // DIN group, and leaves there as 90 3C 40. The MIDI 2.0 note has no DIN bytes, and group 5
  // returns an error yet still reaches Linux.
  const std::vector<MidiRule> rules = {
      // control change 112 of the default template's button 0
      {"host, main group", ROUTING_MIDI_eUSBRx, {{0x20B07040u}}, 0, true, {}, true},
      {"host, DAW group", ROUTING_MIDI_eUSBRx, {{0x21B07040u}}, 0, true, {}, false},
      {"host, DIN group", ROUTING_MIDI_eUSBRx, {{0x23903C40u}}, 0, true, {0x90, 0x3C, 0x40}, false},
      {"host, clock on the DIN group", ROUTING_MIDI_eUSBRx, {{0x13F80000u}}, 0, true, {0xF8}, false},
      {"host, MIDI 2.0 note on the DIN group", ROUTING_MIDI_eUSBRx, {{0x43903C00u, 0x80000000u}}, 0, true, {}, false},
      {"host, unknown group", ROUTING_MIDI_eUSBRx, {{0x25903C40u}}, ROUTING_MIDI_UNKNOWN_GROUP, true, {}, false},
      {"Linux, DIN group", ROUTING_MIDI_eRemoteRx, {{0x23803C00u}}, 0, false, {0x80, 0x3C, 0x00}, false},
      // No computer has configured the device: nothing is due there.
      {"Linux, main group: the host", ROUTING_MIDI_eRemoteRx, {{0x20903C40u}}, 0, false, {}, false},
      {"DIN input: the host", ROUTING_MIDI_eJackExtRx, {{0x22903C40u}}, 0, false, {}, false},
  };
  for (const MidiRule &rule : rules) {
    SCOPED_TRACE(rule.name);
    // Both sinks keep the output of the earlier rules, so the counts mark where this rule's output
    // begins.
    const size_t linuxBefore = messagesFrom(kMidi).size();
    const size_t dinBefore = dinBytes().size();
    MidiControlRecord &button0 = MIDI_Template_psGet()->arrButtonFS[0];
    // Reset for each rule, so that 0x40 can only come from this packet.
    button0.uValueCurrent = 0;
    EXPECT_EQ(rule.route(&rule.packet), rule.result);
    runFor(3);
    const std::vector<LinuxMessage> toLinux = messagesFrom(kMidi);
    // This must stop the test on a mismatch, as back() below needs at least one message.
    ASSERT_EQ(toLinux.size(), linuxBefore + (rule.toLinux ? 1 : 0));
    if (rule.toLinux) {
      const std::vector<uint32_t> words = wordsOf(toLinux.back().bytes);
      EXPECT_EQ(words[0], rule.packet.auWords[0]);
      // A two-word packet, such as the MIDI 2.0 note, must arrive whole.
      EXPECT_EQ(words.size(), UMP_uGetWordCount(rule.packet.auWords[0]));
    }
    const Bytes din = dinBytes();
    EXPECT_EQ(Bytes(din.begin() + static_cast<std::ptrdiff_t>(dinBefore), din.end()), rule.toDin);
    EXPECT_EQ(button0.uValueCurrent, rule.toTemplate ? 0x40u : 0u);
  }
  EXPECT_EQ(linesContaining("[WARN ]ROUTING_MIDI_eUSBRx: UMP with unknown group number: 5"), 1u);
}

TEST_F(ROUTING, AControlUmpReachesLinuxWithGroup4) {
  ASSERT_EQ(operatingModes({0x06, 8, 8, 8, 8, 8, 8, 8, 3, 3, 3, 3, 3, 3}), 0);
  const Ump note = {{0x20903C40u}};
  EXPECT_EQ(ROUTING_MIDI_eControlTx(&note, ROUTING_GROUP_KEYS), 0);
  // The group is changed in a copy: the caller's packet keeps group 0 while Linux gets 0x24903C40.
  EXPECT_EQ(note.auWords[0], 0x20903C40u);
  runFor(3);
  EXPECT_EQ(wordsOf(streamFrom(kMidi)), std::vector<uint32_t>{0x24903C40u});
  EXPECT_EQ(dinBytes(), (Bytes{0x90, 0x3C, 0x40}));
}

TEST_F(ROUTING, InputReportsGoWhereTheirGroupsSay) {
  // Without a configured device the USB function would refuse the first report.
  usbConfigure();
  linuxOpen(kHid);
  const Bytes report = {0x01, 0, 0x10, 0, 0, 0, 0};  // Shift held
  // Mask 0x80 names the eighth group, which goes to USB by default. Changing that group's
  // destination byte to 0x10 below sends the same report to Linux.
  EXPECT_EQ(ROUTING_CONTROLS_iHIDReportTx(report.data(), 7, 0x80), 0);
  EXPECT_EQ(usbIn(0x82), report);

  ASSERT_EQ(operatingModes({1, 8, 8, 8, 8, 8, 8, 0x10, 3, 3, 3, 3, 3, 3}), 0);
  EXPECT_EQ(ROUTING_CONTROLS_iHIDReportTx(report.data(), 7, 0x80), 0);
  runFor(1);
  ASSERT_EQ(messagesFrom(kHid).size(), 1u);
  EXPECT_EQ(messagesFrom(kHid)[0].bytes, report);

  ROUTING_vDeInit();
  const Ump note = {{0x20903C40u}};
  // After the deinit both calls still return 0, so only the unchanged message counts show that
  // nothing was passed on.
  EXPECT_EQ(ROUTING_MIDI_eControlTx(&note, ROUTING_GROUP_KEYS), 0);
  EXPECT_EQ(ROUTING_CONTROLS_iHIDReportTx(report.data(), 7, 0xFF), 0);
  runFor(1);
  EXPECT_EQ(messagesFrom(kHid).size(), 1u);
  EXPECT_TRUE(messagesFrom(kMidi).empty());
}

}  // namespace
}  // namespace m4_test
