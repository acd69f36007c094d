// Interrupt wrappers, posts from interrupts and the watchdog, on the simulator.
#include <string>

#include "tests/m4_test_names.hpp"
#include "tests/sim_fixture.hpp"

extern "C" {
#include "board/board_registers.h"
#include "port/port.h"
#include "scheduler/scheduler_project.h"
}

namespace m4_test {
namespace {

#define INTERRUPTS M4_SUITE(Interrupts)
class INTERRUPTS : public SimTest {
 protected:
  // The boot pins have to be set before Sim_bBoot, and seen is cleared because it is static and
  // outlives each test.
  void SetUp() override {
    SimTest::SetUp();
    seen.clear();
    Sim_vSetBootPins(4);  // engineering boot: no Linux to wait for
    ASSERT_TRUE(Sim_bBoot());
  }

  // The order of events as text: 3( and ) frame the slow task's event, i marks the interrupt and 5
  // the fast task.
  static inline std::string seen;
  static inline bool serviceSawInterrupt = false;
  static inline uint32_t serviceSawContext = 0;
  // Static storage, so the queues handed to the scheduler do not vanish with a test's stack.
  static SchEvent queueSlow[4];
  static SchEvent queueFast[4];

  // Task 3 waits 1 ms in its event; an interrupt posts to task 5 meanwhile.
  static void slowTask(SchEvent *event) {
    // Other signals leave no mark, so seen shows only what was posted with signal 3.
    if (event->uSignal == 3u) {
      seen += "3(";
      Port_vDelayMs(1);
      seen += ")";
    }
  }
  static void fastTask(SchEvent *event) {
    if (event->uSignal == 3u) {
      seen += "5";
    }
  }
  static void lineService() {
    serviceSawInterrupt = Port_bInInterrupt();
    serviceSawContext = Sch_uGetPrioTaskCurrent();
    seen += "i";
    // The post succeeds inside the interrupt, but task 5 does not run here.
    EXPECT_EQ(Sch_ePostEvent(5, 3, 0), SCH_OK);
  }
};
SchEvent INTERRUPTS::queueSlow[4];
SchEvent INTERRUPTS::queueFast[4];

TEST_F(INTERRUPTS, PostFromAnInterruptRunsWhenTheEventInProgressReturns) {
  ASSERT_EQ(Sch_eCreateTask(slowTask, 3, queueSlow, 4, 0, 0), SCH_OK);
  ASSERT_EQ(Sch_eCreateTask(fastTask, 5, queueFast, 4, 0, 0), SCH_OK);
  Sim_vSetIrqService(PORT_IRQ_USB_OTG, lineService);  // a line no simulated peripheral raises
  // 500 us falls in the middle of the slow task's 1 ms delay.
  Sim_vScheduleIrq(Sim_uGetNowUs() + 500, PORT_IRQ_USB_OTG);

  ASSERT_EQ(Sch_ePostEvent(3, 3, 0), SCH_OK);
  // The closing bracket comes before the 5: the posted event waits until the slow task's event has
  // returned. Both have run by the time the first post returns, with no further simulated time
  // needed.
  EXPECT_EQ(seen, "3(i)5");
  EXPECT_TRUE(serviceSawInterrupt);
  EXPECT_EQ(serviceSawContext, SCH_CTX_IRQ_FIRST + PORT_IRQ_USB_OTG);
#if defined(M4_MODEL_K32)
  // Pins the context number itself, which differs between the models; the check above would follow
  // a changed constant.
  EXPECT_EQ(serviceSawContext, 20u);
#else
  EXPECT_EQ(serviceSawContext, 19u);
#endif
  EXPECT_EQ(stats(SCH_CTX_IRQ_FIRST + PORT_IRQ_USB_OTG).uRuns, 1u);
  EXPECT_EQ(Sch_uGetPrioTaskCurrent(), SCH_CTX_IDLE);
}

TEST_F(INTERRUPTS, EveryTickTimerInterruptIsCounted) {
  uint32_t before = stats(SCH_CTX_IRQ_FIRST + PORT_IRQ_LPTIM2).uRuns;
  Sim_vRunUntil(Sim_uGetNowUs() + us(10));
  // Taken as a difference, so interrupts counted during the boot do not matter.
  EXPECT_EQ(stats(SCH_CTX_IRQ_FIRST + PORT_IRQ_LPTIM2).uRuns - before, 50u);
  EXPECT_GT(stats(SCH_CTX_IDLE).uRuns, 50u);
}

TEST_F(INTERRUPTS, MutexFromAnInterruptIsLogged) {
  // Locking and unlocking are both done in the interrupt, hence two warnings at the end of the
  // trace.
  Sim_vSetIrqService(PORT_IRQ_USART3, [] { Sch_vUnlockMutex(Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS)); });
  Sim_vScheduleIrq(Sim_uGetNowUs() + 1, PORT_IRQ_USART3);
  Sim_vRunUntil(Sim_uGetNowUs() + 2);
  auto lines = traceLines();
  ASSERT_GE(lines.size(), 2u);
  const std::string expected = "Using Mutex within interrupt context is not yet supported. Use at own risk.";
  // The first 18 characters of a trace line come before its message and are skipped.
  EXPECT_EQ(lines[lines.size() - 2].substr(18), expected);
  EXPECT_EQ(lines.back().substr(18), expected);
}

TEST_F(INTERRUPTS, I2cBusErrorAndStopFlagsAreClearedAndLogged) {
  Sim_vSetRegister(BOARD_I2C1_ISR, BOARD_I2C_FLAG_BERR);
  Sim_vScheduleIrq(Sim_uGetNowUs() + 1, PORT_IRQ_I2C1_ER);
  Sim_vRunUntil(Sim_uGetNowUs() + 2);
  // The handler must write exactly the flag it found to the clear register. The bus error comes in
  // on the error line, the stop flag below on the event line.
  EXPECT_EQ(Sim_uGetRegister(BOARD_I2C1_ICR), BOARD_I2C_FLAG_BERR);
  Sim_vSetRegister(BOARD_I2C1_ISR, BOARD_I2C_FLAG_STOPF);
  Sim_vScheduleIrq(Sim_uGetNowUs() + 1, PORT_IRQ_I2C1_EV);
  Sim_vRunUntil(Sim_uGetNowUs() + 2);
  EXPECT_EQ(Sim_uGetRegister(BOARD_I2C1_ICR), BOARD_I2C_FLAG_STOPF);
  auto lines = traceLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].substr(18), "vHandleErrorI2CCustom: Manually took care of BERR");
  EXPECT_EQ(lines.back().substr(18), "vHandleErrorI2CCustom: Manually took care of STOPF");
}

TEST_F(INTERRUPTS, WatchdogCountsOnlyAnIdleLoopThatLags) {
  // First the control: an idle loop that is free to run gives no violation.
  Sim_vRunUntil(Sim_uGetNowUs() + us(50));
  EXPECT_EQ(SchProj_uGetCountWatchdogViolations(), 0u);
  ASSERT_EQ(Sch_eCreateTask(slowTask, 3, queueSlow, 4, 0, 0), SCH_OK);
  ASSERT_EQ(Sch_ePostEvent(3, 3, 0), SCH_OK);  // keeps the idle loop away for 1 ms
  // The post returns only after the slow task's delay, so the violations have been counted by now.
  EXPECT_GT(SchProj_uGetCountWatchdogViolations(), 0u);
}

}  // namespace
}  // namespace m4_test
