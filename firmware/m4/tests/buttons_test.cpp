// The buttons task on the simulated shift registers (K49, K61, K88): sampling
// every 2 ms, the 4-D encoder, debouncing, template buttons and report 0x01.
// Report byte n is shift-register byte n - 1.
#include <string>
#include <vector>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/usb_host.hpp"

extern "C" {
#include "buttons/buttons.h"
#include "buttons/buttons_report.h"
#include "leds/leds_frame_buffer.h"
#include "midi_embedded/midi_embedded_leds.h"
#include "routing/routing.h"
#include "sim/sim_buttons.h"
#include "sim/sim_state.h"
}

#if !defined(M4_MODEL_K32)

namespace m4_test {
namespace {

constexpr uint32_t kEncoderByte = 3;  // report byte 4
constexpr uint8_t kLineA = 0x02;
constexpr uint8_t kLineB = 0x08;

#define BUTTONS M4_SUITE(Buttons)
class BUTTONS : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    bootToHandshake();
    linuxOpen(kHid);
    linuxOpen(kMidi);
    fromFirmware.clear();
  }

  // Destinations of groups 0-7.
  static void destinations(uint8_t templateButtons, uint8_t otherButtons) {
    const uint8_t bytes[ROUTING_CONTROL_GROUPS] = {0x01, 8, 8, 8, 8, 8, templateButtons, otherButtons};
    ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(bytes), 0);
  }

  static std::vector<Bytes> reportsToLinux() {
    std::vector<Bytes> reports;
    for (const LinuxMessage &message : messagesFrom(kHid)) {
      reports.push_back(message.bytes);
    }
    return reports;
  }

  // The rotation lines at a phase: 0 (A low, B low), 1 (B), 2 (both), 3 (A).
  static void phase(uint32_t step) {
    static const uint8_t lines[4] = {0, kLineB, kLineA | kLineB, kLineA};
    SimButtons_vSetBit(kEncoderByte, kLineA | kLineB, false);
    SimButtons_vSetBit(kEncoderByte, lines[step % 4], true);
    runFor(4);
  }

  static uint8_t counter() { return Buttons_puGetReport()[6]; }
};

TEST_F(BUTTONS, RotationCountsOncePerTwoPhaseStepsIgnoresJumpsAndWraps) {
  EXPECT_EQ(counter(), 0);
  phase(1);
  phase(0);  // one step forward and back
  EXPECT_EQ(counter(), 0);
  for (uint32_t step = 1; step <= 4; ++step) {
    phase(step);
  }
  EXPECT_EQ(counter(), 2);
  phase(2);  // a jump of two phases
  EXPECT_EQ(counter(), 2);
  phase(1);  // back from 2: one step, odd count, stable value kept
  EXPECT_EQ(counter(), 2);
  for (uint32_t step = 0; step < 12; ++step) {
    phase(4 - (step % 4));  // twelve steps back: down by six, through 0 to 15
  }
  EXPECT_EQ(counter(), 12);
  // The rotation lines never show in the report; bit 6 reads inverted.
  EXPECT_EQ(Buttons_puGetReport()[4] & (kLineA | kLineB), 0);
  EXPECT_EQ(Buttons_puGetReport()[4] & 0x40, 0);
  SimButtons_vSetBit(kEncoderByte, 0x40, false);
  runFor(4);
  EXPECT_EQ(Buttons_puGetReport()[4] & 0x40, 0x40);
}

TEST_F(BUTTONS, AnEncoderSwitchIsTakenAfter20MsPressedAnd40MsReleased) {
  destinations(0x00, 0x10);
  SimButtons_vSetBit(kEncoderByte, 0x04, true);
  runFor(17);
  EXPECT_EQ(Buttons_puGetReport()[4] & 0x04, 0);
  runFor(4);
  EXPECT_EQ(Buttons_puGetReport()[4] & 0x04, 0x04);
  ASSERT_EQ(reportsToLinux().size(), 1u);
  EXPECT_EQ(reportsToLinux()[0], (Bytes{0x01, 0, 0, 0, 0x04, 0, 0}));

  SimButtons_vSetBit(kEncoderByte, 0x04, false);
  runFor(37);
  EXPECT_EQ(Buttons_puGetReport()[4] & 0x04, 0x04);
  runFor(4);
  EXPECT_EQ(Buttons_puGetReport()[4] & 0x04, 0);
  EXPECT_EQ(reportsToLinux().size(), 2u);
  // A bounce shorter than the rise is never seen.
  SimButtons_vSetBit(kEncoderByte, 0x80, true);
  runFor(8);
  SimButtons_vSetBit(kEncoderByte, 0x80, false);
  runFor(60);
  EXPECT_EQ(reportsToLinux().size(), 2u);
}

TEST_F(BUTTONS, ATemplateButtonPlaysButtonBitXor4AndLightsItsLed) {
  destinations(0x14, 0x00);  // MIDI and HID to Linux
  const LedsFrameEntry *layer = nullptr;
  ASSERT_EQ(LEDs_FrameBuffer_eGetPtrFrame(MIDI_EMBEDDED_LED_LAYER, &layer), 0);
  const uint8_t before = layer[MIDI_EMBEDDED_FIRST_BUTTON_LED + 4].uCode;

  SimButtons_vSetBit(2, 0x01, true);  // report byte 3, bit 0
  runFor(4);
  // Template button 4 of page 0: control change 116, on (a toggle), group 4 to Linux.
  EXPECT_EQ(wordsOf(streamFrom(kMidi)), std::vector<uint32_t>{0x24B0747Fu});
  uint8_t colour = 0;
  ASSERT_EQ(Buttons_iUpdateLED(4, &colour), 0);
  EXPECT_EQ(layer[MIDI_EMBEDDED_FIRST_BUTTON_LED + 4].uCode, colour);
  EXPECT_NE(colour, before);
  ASSERT_EQ(reportsToLinux().size(), 1u);
  EXPECT_EQ(reportsToLinux()[0][3], 0x01);

  // Without a MIDI bit the press is only reported.
  destinations(0x10, 0x00);
  SimButtons_vSetBit(2, 0x01, false);
  runFor(4);
  EXPECT_EQ(wordsOf(streamFrom(kMidi)).size(), 1u);
  EXPECT_EQ(reportsToLinux().size(), 2u);
}

TEST_F(BUTTONS, ReportsGoByTheGroupsWhoseBytesChanged) {
  usbConfigure();
  destinations(0x10, 0x08);  // template buttons to Linux, the others to the USB host
  SimButtons_vSetBit(4, 0x20, true);  // byte 5 only: group 7
  runFor(4);
  EXPECT_EQ(usbIn(0x82), (Bytes{0x01, 0, 0, 0, 0, 0x20, 0}));
  EXPECT_TRUE(reportsToLinux().empty());

  destinations(0x00, 0x10);  // byte 3 only, group 6 without HID: nothing
  SimButtons_vSetBit(2, 0x80, true);
  runFor(4);
  EXPECT_TRUE(reportsToLinux().empty());
  EXPECT_EQ(usbIn(0x82), Bytes{});

  SimButtons_vSetBit(1, 0x10, true);  // Shift
  runFor(4);
  EXPECT_EQ(Buttons_eGetShiftState(), 1);
  ASSERT_EQ(reportsToLinux().size(), 1u);
  EXPECT_EQ(reportsToLinux()[0], (Bytes{0x01, 0, 0x10, 0x80, 0, 0x20, 0}));
}

TEST_F(BUTTONS, SamplesEvery2MsAndSurvivesFailedReads) {
  const uint32_t reads = SimButtons_uGetDmaReads();
  runFor(20);
  EXPECT_EQ(SimButtons_uGetDmaReads() - reads, 10u);

  destinations(0x00, 0x10);
  SimButtons_vInjectErrors(3);  // three readings end in an error: no snapshots
  SimButtons_vSetBit(0, 0x01, true);
  runFor(5);
  EXPECT_TRUE(reportsToLinux().empty());
  runFor(4);
  ASSERT_EQ(reportsToLinux().size(), 1u);
  EXPECT_EQ(reportsToLinux()[0][1], 0x01);
  EXPECT_EQ(std::string(Sim_pcGetTrace()).find("[ERR  ]"), std::string::npos) << Sim_pcGetTrace();
}

// A completion whose post finds the queue full loses its snapshot: the next
// ones are out of step with the reference and dropped until the ring comes
// round; then comparing goes on.
TEST_F(BUTTONS, OutOfStepSnapshotsAreDroppedUntilTheRingComesRound) {
  destinations(0x00, 0x10);
  const uint32_t reads = SimButtons_uGetDmaReads();
  while (SimButtons_uGetDmaReads() == reads) {
    Sim_vRunUntil(Sim_uGetNowUs() + 1);
  }
  Sim_vSetIrqService(PORT_IRQ_USB_OTG, [] {
    for (int i = 0; i < 4; ++i) {
      Sch_ePostEvent(BUTTONS_PRIORITY, 9, 0);  // ignored by the task
    }
    SimButtons_vServiceSpi();  // the reading ends now, into a full queue
  });
  Sim_vScheduleIrq(Sim_uGetNowUs() + 1, PORT_IRQ_USB_OTG);
  SimButtons_vSetBit(0, 0x02, true);
  runFor(1);
  EXPECT_EQ(linesContaining("Event post failed (Prio: 11, Signal: 3)."), 1u);
  runFor(5);  // two readings, out of step
  EXPECT_TRUE(reportsToLinux().empty());
  runFor(6);
  SimButtons_vSetBit(0, 0x02, false);
  runFor(4);
  ASSERT_EQ(reportsToLinux().size(), 1u);
  EXPECT_EQ(reportsToLinux()[0][1], 0x00);
}

#define BUTTONS_START M4_SUITE(ButtonsStart)
class BUTTONS_START : public SimTest {};

// A failed first reading (it waits its whole second): the first reading by
// DMA becomes the reference, so a button held from the start is not
// reported as a change.
TEST_F(BUTTONS_START, AFailedFirstReadLetsTheFirstSnapshotBeTheReference) {
  SimButtons_vInjectBlockingFailures(1);
  SimButtons_vSetBit(1, 0x10, true);  // Shift held from the start
  ASSERT_TRUE(Sim_bBoot());
  EXPECT_GE(Sim_uGetNowUs(), us(1000));
  usbConfigure();  // the other buttons go to the USB host by default
  Sim_vRunUntil(Sim_uGetNowUs() + us(20));
  EXPECT_EQ(Buttons_eGetShiftState(), 1);
  EXPECT_EQ(usbIn(0x82), Bytes{});
}

}  // namespace
}  // namespace m4_test

#endif
