// LED output reports, the update cycle on the driver chips, brightness and
// the chips' start, through the simulator.
#include <string>

#include "tests/leds_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "leds/leds_brightness_control.h"
#include "leds/leds_driver_arch.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_globals.h"
#include "leds/leds_hid_interface.h"
#include "scheduler/scheduler_core.h"
}

namespace m4_test {
namespace {

#define LEDS M4_SUITE(Leds)
class LEDS : public LedsTest {};

struct ReportRange {
  uint8_t id;
  uint32_t first;
  uint32_t count;
};

// Each report writes its range into its source's layer and reads no byte
// beyond it; 0x83 changes nothing outside the K32.
TEST_F(LEDS, ReportsWriteTheirRangeIntoTheirSourcesLayer) {
  const ReportRange ranges[] = {
      {0x80, 0, 42}, {0x81, 46, kK32 ? 18u : 30u}, {0x82, 76, M4_LED_KEY_COUNT}, {0x83, 164, kK32 ? 26u : 0u}};
  for (uint32_t source : {HID_SOURCE_USB, HID_SOURCE_LINUX}) {
    for (const ReportRange &range : ranges) {
      SCOPED_TRACE(testing::Message() << "report " << std::hex << int(range.id) << " from source " << source);
      LEDs_FrameBuffer_vClear();
      acknowledged.clear();
      std::vector<uint8_t> report(1 + range.count);
      report[0] = range.id;
      for (uint32_t i = 0; i < range.count; ++i) {
        report[1 + i] = static_cast<uint8_t>(0x04 + i % 0x7B);
      }
      ASSERT_EQ(send(report, source), 0);
      EXPECT_EQ(acknowledged, (std::vector<int32_t>{0}));
      const LedsFrameEntry *layer = layerOf(source);
      const LedsFrameEntry *other = layerOf(1 - source);
      for (uint32_t led = 0; led < LEDS_COUNT; ++led) {
        bool inRange = led >= range.first && led < range.first + range.count;
        ASSERT_EQ(layer[led].uCode, inRange ? report[1 + led - range.first] : 0) << led;
        ASSERT_EQ(layer[led].uFlags, inRange ? LEDS_FRAME_REDRAW : 0) << led;
        ASSERT_EQ(other[led].uFlags, 0) << led;
      }
    }
  }
}

// The sender's next report waits for the acknowledge, which comes only once
// the report is in the frame buffer.
TEST_F(LEDS, AcknowledgeComesAfterTheReportIsApplied) {
  static uint8_t codeAtAcknowledge;
  codeAtAcknowledge = 0;
  Sch_vLockTask(LEDS_TASK_PRIORITY);
  std::vector<uint8_t> report(256, 0);
  report[0] = 0x82;
  report[1] = 0x06;
  ASSERT_EQ(HID_Out_iReportRxCallback(report.data(), 256, HID_SOURCE_LINUX, [](int32_t) {
    codeAtAcknowledge = layerOf(HID_SOURCE_LINUX)[76].uCode;
  }), 0);
  EXPECT_EQ(codeAtAcknowledge, 0);
  Sch_vUnlockTask(LEDS_TASK_PRIORITY);
  runMs(0.1);
  EXPECT_EQ(codeAtAcknowledge, 0x06);
}

// A full queue refuses the new report unacknowledged, keeps the 18 queued
// ones and the task goes on.
TEST_F(LEDS, AFullQueueRefusesTheNewReportAndLosesNone) {
  Sch_vLockTask(LEDS_TASK_PRIORITY);
  for (uint32_t i = 0; i < LEDS_REPORT_QUEUE_LENGTH; ++i) {
    ASSERT_EQ(send({0x80, static_cast<uint8_t>(i)}), 0) << i;
  }
  EXPECT_EQ(send({0x80, 0x7F}), 1);
  EXPECT_EQ(LEDs_HIDInterface_uGetQueued(), LEDS_REPORT_QUEUE_LENGTH);
  Sch_vUnlockTask(LEDS_TASK_PRIORITY);
  runMs(0.1);
  EXPECT_EQ(acknowledged.size(), LEDS_REPORT_QUEUE_LENGTH);
  EXPECT_EQ(layerOf(1)[0].uCode, LEDS_REPORT_QUEUE_LENGTH - 1u);  // the last queued one
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
  EXPECT_NE(std::string(Sim_pcGetTrace()).find("[ERR  ]LEDs_FSM_vReportQueueError: LED report queue full, report refused.\n"),
            std::string::npos);
  EXPECT_EQ(send({0x80, 0x05}), 0);
  EXPECT_EQ(acknowledged.size(), LEDS_REPORT_QUEUE_LENGTH + 1u);
}

// The LED task's event queue fills up from both senders: the USB host's
// report arrives (an interrupt) while Linux's is being queued, and the one
// place left goes to one of them. The other is refused and taken back, so
// nothing is acknowledged that was refused, nor twice.
TEST_F(LEDS, ReportsFromBothSendersIntoAFullTaskQueue) {
  static uint8_t linuxReport[43] = {0x80, 0x11};
  static uint8_t usbReport[43] = {0x80, 0x12};
  static int32_t usbResult;
  usbResult = -1;
  Sch_vLockTask(LEDS_TASK_PRIORITY);
  while (Sch_uGetLevelQueue(LEDS_TASK_PRIORITY) < LEDS_QUEUE_LENGTH - 1u) {
    // with nothing queued: taken as nothing to apply
    ASSERT_EQ(Sch_ePostEvent(LEDS_TASK_PRIORITY, LEDS_SIGNAL_REPORT_RECEIVED, 0), SCH_OK);
  }
  Sim_vInterruptWhenEnabled([] {
    usbResult = LEDs_HIDInterface_eReportRxCallback(usbReport, HID_SOURCE_USB, acknowledge);
  });
  const int32_t linuxResult = LEDs_HIDInterface_eReportRxCallback(linuxReport, HID_SOURCE_LINUX, acknowledge);
  ASSERT_NE(usbResult, -1);
  EXPECT_EQ(linuxResult, 0);  // the first to queue keeps its place
  EXPECT_EQ(usbResult, 1);
  EXPECT_EQ(LEDs_HIDInterface_uGetQueued(), 1u);
  Sch_vUnlockTask(LEDS_TASK_PRIORITY);
  runMs(1);
  EXPECT_EQ(acknowledged, std::vector<int32_t>{0});
  EXPECT_EQ(LEDs_HIDInterface_uGetQueued(), 0u);
  EXPECT_EQ(layerOf(HID_SOURCE_LINUX)[0].uCode, 0x11);

  // Both senders go on.
  EXPECT_EQ(send({0x80, 0x20}, HID_SOURCE_USB), 0);
  EXPECT_EQ(send({0x80, 0x21}, HID_SOURCE_LINUX), 0);
  runCycle();
  EXPECT_EQ(acknowledged.size(), 3u);
}

// One frame per chip in group order, the broadcast latch after each
// group's last chip; chips that could not start are left out.
TEST_F(LEDS, UpdateCycleSendsGroupByGroupWithLatches) {
  runMs(kFirstLedTickMs + 10 - Sim_uGetNowUs() / 1000.0 - 0.05);
  SimLeds_vClearBusEvents();
  runMs(5);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
  uint32_t count = 0;
  const SimLedsBusEvent *events = SimLeds_psGetBusEvents(&count);
  std::vector<std::pair<bool, uint32_t>> seen;
  for (uint32_t i = 0; i < count; ++i) {
    seen.emplace_back(events[i].bLatch, events[i].uChips);
  }
  std::vector<std::pair<bool, uint32_t>> expected;
  for (uint32_t group = 0; group < LEDS_LATCH_GROUPS; ++group) {
    uint32_t chips = 0;
    for (uint32_t i = 0; i < casDriverGroups[group].uCount; ++i) {
      uint32_t chip = casDriverGroups[group].auChips[i];
      chips |= 1u << chip;
      if (LEDs_DriverArch_bIsInitialised(chip)) {
        expected.emplace_back(false, 1u << chip);
      }
    }
    expected.emplace_back(true, chips);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(SimLeds_psGetChip(0)->uFrameLength, 240u);
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

TEST_F(LEDS, ReportedColoursReachTheChips) {
  showLayer(1);
  std::vector<uint8_t> keys(1 + M4_LED_KEY_COUNT, 0);
  keys[0] = 0x82;
  keys[1] = 0x06;                  // key 0: red, level 2
  keys[M4_LED_KEY_COUNT] = 0x47;   // the last key: white, level 3
  ASSERT_EQ(send(keys), 0);
  ASSERT_EQ(send({0x80, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                  0x47}),
            0);
  runCycle();
  EXPECT_EQ(shownLed(76), (ShownLed{869, 0, 0, 0}));
  EXPECT_EQ(shownLed(76 + M4_LED_KEY_COUNT - 1), (ShownLed{460, 398, 166, 0}));
  EXPECT_EQ(shownLed(0), (ShownLed{0, 0, 0, 153}));
  EXPECT_EQ(shownLed(15), (ShownLed{0, 0, 0, 1023}));
  LedsWiring wiring;
  LEDs_Mapping_vDecode(LEDs_Mapping_psGetItem(15), &wiring);
  EXPECT_EQ(shownTwin(wiring.uTwin), (ShownLed{0, 0, 0, 1023}));
  EXPECT_FALSE(shownLed(77).lit());
}

// A change of sources redraws all 190 LEDs from their new layers.
TEST_F(LEDS, NewSourcesRedrawEveryLed) {
  ASSERT_EQ(LEDs_FrameBuffer_eUpdateAll(0x06, 2), 0);
  runCycle();
  EXPECT_FALSE(shownLed(76).lit());  // layer 3 shown, the rainbow not yet up
  showLayer(2);
  for (uint32_t led = 0; led < LEDS_COUNT; ++led) {
    ASSERT_EQ(layerOf(0)[led].uFlags, LEDS_FRAME_REDRAW) << led;
  }
  runCycle();
  for (uint32_t led = 0; led < LEDS_COUNT; ++led) {
    LedsWiring wiring;
    LEDs_Mapping_vDecode(LEDs_Mapping_psGetItem(led), &wiring);
    EXPECT_EQ(shownLed(led).lit(), wiring.uKind != LEDS_KIND_NONE) << led;
  }
}

// Gains follow the brightness, written before each chip's next frame.
TEST_F(LEDS, BrightnessSetsTheGainsBeforeTheNextFrames) {
  runCycle();
  EXPECT_EQ(LEDs_Globals_uGetBrightnessSetpoint(), 50u);
  EXPECT_EQ(SimLeds_uGain(1, 1), 30u);   // green of an RGB chip at factor 0.2875
  EXPECT_EQ(SimLeds_uGain(0, 0), 73u);   // red of a single-colour chip: 255 x 0.2875
  for (uint32_t chip = 0; chip < LEDS_DRIVER_COUNT; ++chip) {
    EXPECT_EQ(LEDs_BrightnessControl_uGetPending(chip), LEDs_DriverArch_bIsInitialised(chip) ? 0u : LEDS_GAIN_ALL);
  }
  ASSERT_EQ(send({0xF3, 150}), 0);
  EXPECT_EQ(SimLeds_uGain(1, 1), 30u);
  runCycle();
  EXPECT_EQ(SimLeds_uGain(1, 1), 145u);
  EXPECT_EQ(SimLeds_uGain(0, 0), 255u);

  showLayer(1);
  ASSERT_EQ(send({0x82, 0x07}), 0);
  ASSERT_EQ(send({0xF3, 0}), 0);
  runCycle();
  LedsWiring key;
  LEDs_Mapping_vDecode(LEDs_Mapping_psGetItem(76), &key);
  for (uint32_t colour = 0; colour < 3; ++colour) {
    EXPECT_EQ(SimLeds_uGain(key.uRgbDriver, colour), 0u);
    EXPECT_EQ(SimLeds_uGain(0, colour), 0u);
  }
  EXPECT_EQ(layerOf(1)[76].uCode, 0x07);
  EXPECT_TRUE(shownLed(76).lit());  // dark by its gains only
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

TEST_F(LEDS, AFailedGainWriteIsRetriedWithTheNextFrame) {
  runCycle();
  ASSERT_EQ(send({0xF3, 100}), 0);
  SimLeds_vInjectTransferFailures(1, 1);
  runCycle();
  EXPECT_NE(std::string(Sim_pcGetTrace()).find("[ERR  ]LED driver update failed with error code 2.\n"),
            std::string::npos);
  EXPECT_EQ(SimLeds_uGain(1, 0), 73u);  // red failed
  EXPECT_EQ(SimLeds_uGain(1, 1), 145u);
  EXPECT_EQ(LEDs_BrightnessControl_uGetPending(1), LEDS_GAIN_RED);
  runCycle();
  EXPECT_EQ(SimLeds_uGain(1, 0), 255u);
  EXPECT_EQ(LEDs_BrightnessControl_uGetPending(1), 0u);
}

// The reset pulse, then per chip the two unlock commands and the registers
// from its configuration, as the chip models received them.
TEST_F(LEDS, ChipStartFromTheConfigurationTable) {
  EXPECT_EQ(SimLeds_uGetResetPulses(), 1u);
  EXPECT_EQ(SimLeds_uGetLastResetPulseUs(), us(2));
  const uint8_t registers[] = {0x33, 0x37, 0x01, 0x00, 0x04, 0x05, 0x10, 0x11, 0x12, 0x13, 0x18,
                               0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x24, 0x25};
#if defined(M4_MODEL_K32)
  const uint32_t lines[] = {10, 10, 20, 20};
#elif defined(M4_MODEL_K88)
  const uint32_t lines[] = {10, 10, 20, 20, 14, 14, 14};
#else
  const uint32_t lines[] = {10, 10, 20, 20, 10, 10, 0};
#endif
  for (uint32_t chip = 0; chip < LEDS_DRIVER_COUNT; ++chip) {
    SCOPED_TRACE(testing::Message() << "chip " << chip);
    const SimMbia128 *model = SimLeds_psGetChip(chip);
    if (lines[chip] == 0) {
      // No scan lines: refused and left out of the cycle; only the group's
      // broadcast latches reach it.
      EXPECT_FALSE(LEDs_DriverArch_bIsInitialised(chip));
      for (uint32_t i = 0; i < model->uLogCount; ++i) {
        EXPECT_EQ(model->asLog[i].uRegister, 0x29) << i;
      }
      EXPECT_EQ(model->uFramesReceived, 0u);
      continue;
    }
    ASSERT_GE(model->uLogCount, sizeof registers);
    for (uint32_t i = 0; i < sizeof registers; ++i) {
      EXPECT_EQ(model->asLog[i].uRegister, registers[i]) << i;
    }
    EXPECT_EQ(model->asLog[0].uValue, 0xFF);
    EXPECT_EQ(model->asLog[1].uValue, 0xFF);
    EXPECT_EQ(model->auRegisters[0x05], lines[chip] - 1);
    EXPECT_EQ(model->auRegisters[0x1D], 0x18);
    EXPECT_EQ(model->auRegisters[0x20], 0x2A);
    EXPECT_EQ(model->auRegisters[0x24], 0x72);
    EXPECT_EQ(model->auRegisters[0x25], 0x72);
  }
  // The values as sent at the start (the gains change with the brightness
  // afterwards): chip 0 drives single-colour LEDs, chip 1 RGB LEDs.
  const SimMbia128Write *chip0 = SimLeds_psGetChip(0)->asLog;
  const SimMbia128Write *chip1 = SimLeds_psGetChip(1)->asLog;
  const uint8_t chip0Values[] = {0xFF, 0xFF, 0x00, 0x82, 0x10, 0x09, 2, 3, 4, 5, 0x11,
                                 0x3F, 255, 255, 255, 0x18, 2, 2, 0x2A, 0x72, 0x72};
  for (uint32_t i = 0; i < sizeof chip0Values; ++i) {
    EXPECT_EQ(chip0[i].uValue, chip0Values[i]) << i;
  }
  EXPECT_EQ(chip1[3].uValue, 0x02);
  EXPECT_EQ(chip1[6].uValue, 7);
  EXPECT_EQ(chip1[13].uValue, 127);
  EXPECT_EQ(chip1[14].uValue, 235);
}

// A DMA that never completes: on the 12th tick without progress the monitor
// logs, aborts and the next tick starts a fresh cycle.
TEST_F(LEDS, AStalledFrameIsRecoveredOnTheTwelfthTick) {
  runMs(kFirstLedTickMs + 10 - Sim_uGetNowUs() / 1000.0 - 0.05);  // just before the second tick
  SimLeds_vInjectDmaStall(PORT_SPI3);
  runMs(0.1);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_UPDATING);
  runMs(110);  // 11 ticks
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
  runMs(10);
  EXPECT_EQ(traceLines().size(), 1u);
  EXPECT_NE(std::string(Sim_pcGetTrace()).find("[ERR  ]LEDs_FSM_vUpdateMonitor: Update stalled. Attempting recovery...\n"),
            std::string::npos);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
  EXPECT_TRUE(Sim_bReadPin('E', 4));  // chip 0's select raised
  SimLeds_vClearBusEvents();
  runMs(13);  // a fresh cycle
  uint32_t count = 0;
  (void)SimLeds_psGetBusEvents(&count);
  EXPECT_GE(count, 2u * LEDS_LATCH_GROUPS);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
}

TEST_F(LEDS, AnSpiErrorIsLoggedAndTheCycleRecovers) {
  runMs(kFirstLedTickMs + 10 - Sim_uGetNowUs() / 1000.0 - 0.05);
  SimLeds_vInjectSpiError(PORT_SPI5, 0x4);
  runMs(130);
  const std::string trace = Sim_pcGetTrace();
  EXPECT_NE(trace.find("[ERR  ]vErrorCallback: ErrorCode: 0x00000004\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Update stalled"), std::string::npos) << trace;
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
}

}  // namespace
}  // namespace m4_test
