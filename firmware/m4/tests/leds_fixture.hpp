// A firmware booted into its detached stage, with the LED task running its
// update cycle on the simulated driver chips.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/leds_readback.hpp"
#include "tests/sim_fixture.hpp"

extern "C" {
#include "hid/hid_out.h"
#include "leds/leds_fsm.h"
#include "routing/routing_indicators.h"
}

namespace m4_test {

// The LED task's tick slot 16 comes 3.4 ms after the timers start, then
// every 10 ms.
constexpr double kFirstLedTickMs = 3.4;

class LedsTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    acknowledged.clear();
    ASSERT_TRUE(Sim_bBoot());
    Sim_vRunUntil(us(8));  // the first update cycle, started at the end of the LED task's start
    ASSERT_EQ(eStateLEDsFSM, LEDS_STATE_IDLE);
  }

  static void runMs(double milliseconds) { Sim_vRunUntil(Sim_uGetNowUs() + us(milliseconds)); }
  // To the moment just after the next update cycle has ended.
  static void runCycle() { runMs(10); }

  static void showLayer(uint8_t layer) {
    const uint8_t sources[ROUTING_INDICATOR_GROUPS] = {layer, layer, layer, layer, layer, layer};
    ASSERT_EQ(ROUTING_INDICATORS_eUpdateSources(sources), 0);
  }

  // A report as its source hands it over: in a buffer of the largest report.
  static int32_t send(std::vector<uint8_t> report, uint32_t source = HID_SOURCE_LINUX) {
    buffers.push_back(report);
    buffers.back().resize(256, 0xEE);
    return HID_Out_iReportRxCallback(buffers.back().data(), 256, source, acknowledge);
  }

  static void acknowledge(int32_t result) { acknowledged.push_back(result); }

  static inline std::vector<int32_t> acknowledged;
  static inline std::vector<std::vector<uint8_t>> buffers;
};

}  // namespace m4_test
