// The LED task's state machine and the driver chips' self test.
#include <string>
#include <vector>

#include "tests/leds_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "leds/leds_driver_arch.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_hid_interface.h"
#include "leds/leds_self_test.h"
}

namespace m4_test {
namespace {

#define LED_TASK M4_SUITE(LedTask)
class LED_TASK : public LedsTest {};

// Next state for each state (1-5) and signal (0-10); signal 1 always leads
// to state 1. A full report queue keeps the task running.
TEST_F(LED_TASK, StateTable) {
  constexpr uint32_t E = LEDS_STATE_ERROR;
  const uint32_t expected[6][LEDS_SIGNAL_COUNT] = {
      {},
      {3, 1, E, E, E, E, E, E, E, E, E},
      {E, 1, 2, 2, 2, 3, 3, 2, 4, 2, 2},
      {E, 1, 2, 3, E, E, E, 3, 4, 3, 3},
      {E, 1, 4, 4, 4, 4, 4, 5, 3, 3, 4},
      {E, 1, 5, 5, E, E, E, 5, 5, 3, 5},
  };
  for (uint32_t state = LEDS_STATE_CREATED; state < LEDS_STATE_COUNT; ++state) {
    for (uint32_t signal = 0; signal < LEDS_SIGNAL_COUNT; ++signal) {
      Sim_vPowerOn();
      ASSERT_TRUE(Sim_bBoot());
      eStateLEDsFSM = state;
      SchEvent event{signal, 0};
      vLEDsFSMTask(&event);
      EXPECT_EQ(eStateLEDsFSM, expected[state][signal]) << "state " << state << ", signal " << signal;
    }
  }
}

// A cycle in flight completes while paused; no new one starts; the self
// test runs only from paused; re-initialisation resumes and applies the
// reports left queued meanwhile.
TEST_F(LED_TASK, PauseSelfTestAndReInitialisation) {
  runMs(kFirstLedTickMs + 10 - Sim_uGetNowUs() / 1000.0 + 0.01);
  ASSERT_EQ(eStateLEDsFSM, LEDS_STATE_UPDATING);
  LEDs_FSM_vRequestPauseResume();
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_PAUSED);
  SimLeds_vClearBusEvents();
  runMs(5);
  uint32_t count = 0;
  const SimLedsBusEvent *events = SimLeds_psGetBusEvents(&count);
  ASSERT_GT(count, 0u);
  EXPECT_TRUE(events[count - 1].bLatch);  // the last group latched
  SimLeds_vClearBusEvents();
  runMs(20);
  (void)SimLeds_psGetBusEvents(&count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_PAUSED);

  LEDs_FSM_vRequestPauseResume();
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
  LEDs_FSM_vRequestSelfTest();  // ignored unless paused
  const uint8_t *result = nullptr;
  uint32_t length = 0;
  uint32_t resultState = 0;
  (void)LEDs_SelfTest_iGetResult(&result, &length, &resultState);
  EXPECT_EQ(resultState, LEDS_SELF_TEST_STATE_RUNNING);

  LEDs_FSM_vRequestPauseResume();
  LEDs_FSM_vRequestSelfTest();
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_SELF_TEST_DONE);
  (void)LEDs_SelfTest_iGetResult(&result, &length, &resultState);
  EXPECT_EQ(length, 214u);
  EXPECT_EQ(resultState, LEDS_SELF_TEST_STATE_READABLE);

  ASSERT_EQ(send({0x80, 0x07}), 0);
  EXPECT_TRUE(acknowledged.empty());
  EXPECT_EQ(LEDs_HIDInterface_uGetQueued(), 1u);
  runMs(20);
  EXPECT_TRUE(acknowledged.empty());

  LEDs_FSM_vRequestReInit();
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
  EXPECT_EQ(acknowledged, (std::vector<int32_t>{0}));
  EXPECT_EQ(layerOf(1)[0].uCode, 0x07);
  for (uint32_t chip = 0; chip < LEDS_DRIVER_COUNT; ++chip) {
    EXPECT_EQ(LEDs_DriverArch_bIsInitialised(chip), casDriverConfig[chip].auField[LEDS_CONFIG_SCAN_LINES] != 0) << chip;
  }
  runMs(20);
  EXPECT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

static uint32_t resultStateSeen;

// Open and short outputs in the chip models set the bits of the wiring
// entries they belong to, twins included.
TEST_F(LED_TASK, SelfTestFindsOpenAndShortOutputs) {
  LedsWiring key;
  LEDs_Mapping_vDecode(LEDs_Mapping_psGetItem(76), &key);
  LedsWiring button;
  LEDs_Mapping_vDecode(LEDs_Mapping_psGetItem(0), &button);
  LedsWiring withTwin;
  LEDs_Mapping_vDecode(LEDs_Mapping_psGetItem(15), &withTwin);
  LedsWiring twin;
  LEDs_Mapping_vDecode(LEDs_Mapping_psGetTwin(withTwin.uTwin), &twin);

  SimLeds_vSetOpen(key.uRgbDriver, key.uRgbLine, key.uRgbTriple, 0);
  SimLeds_vSetShort(button.uDriver, button.uLine, button.uTriple, button.uChannel - 1u);
  SimLeds_vSetOpen(twin.uDriver, twin.uLine, twin.uTriple, twin.uChannel - 1u);
  SimLeds_vSetShort(twin.uRgbDriver, twin.uRgbLine, twin.uRgbTriple, 2);

  LEDs_FSM_vRequestPauseResume();
  resultStateSeen = 0xFF;
  Sim_vSetIrqService(PORT_IRQ_RCC_WAKEUP, [] {
    const uint8_t *result = nullptr;
    uint32_t length = 0;
    (void)LEDs_SelfTest_iGetResult(&result, &length, &resultStateSeen);
  });
  Sim_vScheduleIrq(Sim_uGetNowUs() + 500, PORT_IRQ_RCC_WAKEUP);  // inside the first scan line's wait
  LEDs_FSM_vRequestSelfTest();
  EXPECT_EQ(resultStateSeen, LEDS_SELF_TEST_STATE_RUNNING);

  const uint8_t *result = nullptr;
  uint32_t length = 0;
  uint32_t state = 0;
  ASSERT_EQ(LEDs_SelfTest_iGetResult(&result, &length, &state), 0);
  EXPECT_EQ(state, LEDS_SELF_TEST_STATE_READABLE);
  std::vector<uint8_t> expected(LEDS_SELF_TEST_RESULTS, 0);
  expected[76] = LEDS_FAULT_RGB_OPEN_RED;
  expected[0] = LEDS_FAULT_SINGLE_SHORT;
  expected[LEDS_COUNT + withTwin.uTwin] = LEDS_FAULT_SINGLE_OPEN | 0x08u;  // and the RGB LED's blue short
  EXPECT_EQ(std::vector<uint8_t>(result, result + length), expected);
}

}  // namespace
}  // namespace m4_test
