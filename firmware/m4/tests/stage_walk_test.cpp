// The main state machine's stages, driven through the simulator.
#include <cstring>
#include <set>
#include <vector>

#include "tests/leds_readback.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/sim_fixture.hpp"

extern "C" {
#include "arbiter/arbiter_i2c.h"
#include "board/board_registers.h"
#include "buttons/buttons.h"
#include "buttons/buttons_report.h"
#include "copro/copro_polling.h"
#include "keybed/keybed_copro_fsm.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_capsense_copro.h"
#include "k32/k32_main_copro.h"
#include "k32/k32_pitch_mod_copro.h"
#include "k32/k32_touchstrip_copro.h"
#include "midi_embedded/midi_embedded_interface.h"
#endif
#include "leds/leds_globals.h"
#include "board/sanity_checkers.h"
#include "main/main_startup.h"
#include "persistent/persistent_data.h"
#include "sim/sim_buttons.h"
#include "sim/sim_copro.h"
#include "sim/sim_usb.h"
#include "scheduler/scheduler_project.h"
#include "system/trace_log.h"
#include "usb/usbd_composite_identity.h"
}

namespace m4_test {
namespace {

#define STAGE_WALK M4_SUITE(StageWalk)
class STAGE_WALK : public SimTest {};

// Tick slot 46 of the 200 us slots first comes 9.4 ms after the timers start
// and then every 10 ms; the attach waits 10 ms for the USB PHY, so the first
// attached tick is lost.
TEST_F(STAGE_WALK, NormalBootWithSilentLinux) {
  Sim_vScheduleIpcc(us(50), MAIN_IPCC_CHANNEL_ATTACH);
  ASSERT_TRUE(Sim_bBoot());
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_DETACHED);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_LPTIM2), 14u);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_LPTIM3), 1u);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_IPCC_RX), 2u);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_RCC_WAKEUP), 0u);

  EXPECT_EQ(runUntilMainState(MAIN_STATE_ATTACHED, us(100)), us(60));
  EXPECT_EQ(Sim_uGetRegister(BOARD_USBPHYC_TUNE2), BOARD_USBPHYC_TUNE2_WORD);
  // The 31st tick of the attached stage (ticks at 69.4 ms + 10 ms each).
  EXPECT_EQ(runUntilMainState(MAIN_STATE_HANDSHAKE, us(1000)), us(369.4));
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
  // The 1001st tick of the handshake gives up.
  EXPECT_EQ(runUntilMainState(MAIN_STATE_MAIN, us(11000), 1000), us(10379.4));
  EXPECT_EQ(std::string(Sim_pcGetTrace()),
            "[00010.379][ERR  ]Remote data RX timeout.\n"
            "[00010.379][WARN ]Initialising persistent data with default values...\n"
            "[00010.379][ERR  ]Initialising USB descriptor bcdDevice failed.\n");
  for (const std::string &line : traceLines()) {
    EXPECT_TRUE(isLogLine(line)) << line;
  }
  EXPECT_STREQ(TraceLog_pcGetBuffer(), Sim_pcGetTrace());

  EXPECT_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_VALID);
  EXPECT_EQ(strlen(USBD_COMPOSITE_pcGetSerialNumber()), 8u);
  EXPECT_EQ(Sanity_Checker_eGetStatusApplication(), SANITY_CHECK_PASSED);
  Sim_vRunUntil(Sim_uGetNowUs() + us(100));
  EXPECT_TRUE(Sim_bTimerRunning(PORT_TIMER_LPTIM3));  // the watchdog restart runs idle
  EXPECT_EQ(SchProj_uGetCountWatchdogViolations(), 0u);
}

TEST_F(STAGE_WALK, LinuxDeliversItsDataDuringTheHandshake) {
  Sim_vScheduleIpcc(us(50), MAIN_IPCC_CHANNEL_ATTACH);
  ASSERT_TRUE(Sim_bBoot());
  ASSERT_EQ(runUntilMainState(MAIN_STATE_HANDSHAKE, us(1000)), us(369.4));
  // What the control channel does with the image and the version text.
  uint8_t image[PERSISTENT_DATA_SIZE];
  memset(image, 0xFF, sizeof image);
  memcpy(&image[PERSISTENT_DATA_OFFSET_CHECK_CODE], "st32", 4);
  PERSISTENT_DATA_vWriteSeqInit();
  PERSISTENT_DATA_vWriteSeq(image, sizeof image);
  PERSISTENT_DATA_vRefresh();
  ASSERT_EQ(USBD_COMPOSITE_iSetBCDDevice("02.07", 5), 0);

  EXPECT_EQ(runUntilMainState(MAIN_STATE_MAIN, us(1000)), us(379.4));
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
  EXPECT_STREQ(USBD_COMPOSITE_pcGetSerialNumber(), "FFFFFFFF");  // the image's seed, not the defaults
}

TEST_F(STAGE_WALK, AttachBeforeTheFirstTickIsHandledInOrder) {
  Sim_vScheduleIpcc(us(1), MAIN_IPCC_CHANNEL_ATTACH);
  ASSERT_TRUE(Sim_bBoot());
  EXPECT_EQ(runUntilMainState(MAIN_STATE_ATTACHED, us(100)), us(14));  // after the LED chips' reset
  EXPECT_EQ(runUntilMainState(MAIN_STATE_HANDSHAKE, us(1000)), us(319.4));
}

TEST_F(STAGE_WALK, ShutdownInTheMainStageStopsTimersAndAcknowledges) {
  Sim_vSetBootPins(MAIN_BOOT_PINS_ENGINEERING);
  ASSERT_TRUE(Sim_bBoot());
  ASSERT_EQ(eStateMainFSM, MAIN_STATE_MAIN);
  // The engineering boot has no mailbox; a shutdown request is still a
  // valid event of the main stage.
  ASSERT_EQ(Sch_ePostEvent(MAIN_FSM_PRIORITY, MAIN_SIGNAL_SHUT_DOWN, 0), SCH_OK);
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_SHUT_DOWN);
  EXPECT_FALSE(Sim_bTimerRunning(PORT_TIMER_LPTIM2));
  EXPECT_FALSE(Sim_bTimerRunning(PORT_TIMER_LPTIM1));
  EXPECT_TRUE(Sim_bIpccAcknowledged(MAIN_IPCC_CHANNEL_SHUTDOWN));
  // The DIN sockets' UART is stopped: it receives nothing any more.
  EXPECT_TRUE(Sim_bDinStopped());
  EXPECT_NE(Port_iUartReceiveByte(PORT_UART_DIN), 0);
  // Shut down is final; further requests change nothing.
  ASSERT_EQ(Sch_ePostEvent(MAIN_FSM_PRIORITY, MAIN_SIGNAL_SHUT_DOWN, 0), SCH_OK);
  Sim_vRunUntil(us(100));
  EXPECT_FALSE(Sim_bHalted());
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_SHUT_DOWN);
}

TEST_F(STAGE_WALK, LinuxShutdownRequestWhileAttachedIsAcknowledged) {
  Sim_vScheduleIpcc(us(1), MAIN_IPCC_CHANNEL_ATTACH);
  Sim_vScheduleIpcc(us(100), MAIN_IPCC_CHANNEL_SHUTDOWN);
  ASSERT_TRUE(Sim_bBoot());
  EXPECT_GT(runUntilMainState(MAIN_STATE_SHUT_DOWN, us(200)), 0u);
  EXPECT_TRUE(Sim_bIpccAcknowledged(MAIN_IPCC_CHANNEL_SHUTDOWN));
}

TEST_F(STAGE_WALK, ShutdownWhileDetachedStopsTheProcessor) {
  Sim_vScheduleIpcc(us(20), MAIN_IPCC_CHANNEL_SHUTDOWN);
  ASSERT_TRUE(Sim_bBoot());
  Sim_vRunUntil(us(30));
  EXPECT_TRUE(Sim_bHalted());
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "[00000.020][ERR  ]vMainFSMErrorHandler called; eState = 3, uSignal = 11\n");
}

// The DFU runtime interface shows itself with the device in the main stage;
// a detach reaching the main machine before then is invalid and stops it.
TEST_F(STAGE_WALK, DfuDetachBeforeTheMainStageStopsTheProcessor) {
  Sim_vScheduleIpcc(us(1), MAIN_IPCC_CHANNEL_ATTACH);
  ASSERT_TRUE(Sim_bBoot());
  ASSERT_GT(runUntilMainState(MAIN_STATE_HANDSHAKE, us(1000)), 0u);
  EXPECT_FALSE(SimUsb_bDeviceConnected());
  EXPECT_FALSE(Sim_bRunGuarded([] { (void)Sch_ePostEvent(MAIN_FSM_PRIORITY, MAIN_SIGNAL_USB_DFU_DETACH, 0); }));
  EXPECT_NE(std::string(Sim_pcGetTrace()).find("[ERR  ]vMainFSMErrorHandler called; eState = 5, uSignal = 10\n"),
            std::string::npos);
}

TEST_F(STAGE_WALK, EngineeringBootGoesStraightToMainWithDefaults) {
  Sim_vSetBootPins(MAIN_BOOT_PINS_ENGINEERING);
  ASSERT_TRUE(Sim_bBoot());
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_MAIN);
  EXPECT_EQ(Sim_uGetNowUs(), us(14));  // the LED chips' reset and the USB PHY wait
  EXPECT_EQ(std::string(Sim_pcGetTrace()),
            "[00000.014][WARN ]Initialising persistent data with default values...\n"
            "[00000.014][ERR  ]Initialising USB descriptor bcdDevice failed.\n");
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_IPCC_RX), 0xFFu);  // no mailbox
}

TEST_F(STAGE_WALK, DfuBootChecksTheUsbPhyAtThe51stTick) {
  Sim_vSetPin('B', 6, true);
  ASSERT_TRUE(Sim_bBoot());
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_DFU);
  Sim_vRunUntil(us(509.3));
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
  Sim_vRunUntil(us(509.5));
  // The board's boot loader left the tuning word unset here.
  EXPECT_EQ(std::string(Sim_pcGetTrace()),
            "[00000.509][ERR  ]Sanity check failed. Register 0x5a00620c: Expected: 0x0b77018f, "
            "Observed: 0x00000000\n");
  Sim_vRunUntil(us(2000));
  EXPECT_EQ(traceLines().size(), 1u);
}

// The detached stage starts the LEDs at brightness 50 with the rainbow; its
// first wave shows on the 13th tick of the stage (main ticks from 9.4 ms,
// LED cycles from 3.4 ms every 10 ms, each cycle done within 2 ms).
TEST_F(STAGE_WALK, DetachedStagePlaysTheRainbow) {
  ASSERT_TRUE(Sim_bBoot());
  EXPECT_EQ(LEDs_Globals_uGetBrightnessSetpoint(), 50u);
  const LedsRainbowRecord &first = casLEDAnimationRainbow[0];
  Sim_vRunUntil(us(130));
  EXPECT_FALSE(shownLed(first.uLed).lit());
  Sim_vRunUntil(us(136));
  EXPECT_TRUE(shownLed(first.uLed).lit());
  EXPECT_FALSE(shownLed(casLEDAnimationRainbow[LEDS_RAINBOW_RECORDS - 1].uLed).lit());
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

// The attached stage steps the animation on its first 20 ticks only: with
// Linux attaching at 50 ms the rainbow gets 25 steps, one wave.
TEST_F(STAGE_WALK, TheAttachedStageStopsTheAnimationAfter20Ticks) {
  const auto firstOfStep = [](uint32_t step) {
    for (const LedsRainbowRecord &record : casLEDAnimationRainbow) {
      if (record.uStep == step) {
        return record.uLed;
      }
    }
    return uint8_t{0};
  };
  Sim_vScheduleIpcc(us(50), MAIN_IPCC_CHANNEL_ATTACH);
  ASSERT_TRUE(Sim_bBoot());
  Sim_vRunUntil(us(400));
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_HANDSHAKE);
  EXPECT_TRUE(shownLed(firstOfStep(0)).lit());
  EXPECT_FALSE(shownLed(firstOfStep(1)).lit());
}

TEST_F(STAGE_WALK, ShiftHeldAtTheStartPlaysTheTestAnimation) {
  SimButtons_vSetBit(1, 0x10, true);  // report byte 2, bit 4
  ASSERT_TRUE(Sim_bBoot());
  Sim_vRunUntil(us(16));
  EXPECT_EQ(shownLed(76), (ShownLed{869, 0, 0, 0}));  // red, level 2
  EXPECT_EQ(shownLed(0).single, 818);                 // 0.8 x 1023
  Sim_vRunUntil(us(506));                             // the 50th tick: colour 2
  EXPECT_EQ(shownLed(76), (ShownLed{782, 112, 0, 0}));
}

// The control tasks: the buttons sample from the detached stage on, the
// coprocessor tasks poll the bus from the attached stage on; their
// interrupts run at their priorities.
TEST_F(STAGE_WALK, ControlTasksStartWithTheirStages) {
  Sim_vScheduleIpcc(us(50), MAIN_IPCC_CHANNEL_ATTACH);
  ASSERT_TRUE(Sim_bBoot());
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_I2C1_EV), 9u);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_I2C1_ER), 9u);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_DMA2_STREAM6), 9u);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_SPI1), 7u);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_DMA2_STREAM3), 7u);
  EXPECT_EQ(Sim_uGetIrqPriority(PORT_IRQ_USART2), 8u);
  Sim_vRunUntil(us(40));
  EXPECT_EQ(eStateMainFSM, MAIN_STATE_DETACHED);
  EXPECT_EQ(Sch_ePostEvent(ARBITER_I2C_PRIORITY, 9, 0), SCH_E_NO_TASK);  // no arbiter yet
  EXPECT_GE(SimButtons_uGetDmaReads(), 19u);
#if defined(M4_MODEL_K32)
  EXPECT_EQ(Sch_ePostEvent(K32_MAIN_COPRO_PRIORITY, K32_MAIN_SIGNAL_TICK, 0), SCH_E_NO_TASK);
#else
  EXPECT_EQ(SimCopro_uGetControlReads(SIM_COPRO_SAMD20), 0u);
#endif
  ASSERT_GT(runUntilMainState(MAIN_STATE_HANDSHAKE, us(1000)), 0u);
  EXPECT_EQ(Sch_ePostEvent(ARBITER_I2C_PRIORITY, 9, 0), SCH_OK);  // ignored by the arbiter
#if defined(M4_MODEL_K32)
  // The K32's control tasks: capacitive keys 9, sliders 10 and 11, buttons
  // 12, main coprocessor 14 listening with its settings written.
  for (uint32_t state : {eStateK32CapsenseCoproFSM, eStateK32TouchstripCoproFSM, eStateK32PitchModCoproFSM}) {
    EXPECT_NE(state, static_cast<uint32_t>(COPRO_STATE_CREATED));
    EXPECT_NE(state, static_cast<uint32_t>(COPRO_STATE_ERROR));
  }
  EXPECT_EQ(BUTTONS_PRIORITY, 12u);
  EXPECT_EQ(MIDI_EMBEDDED_PRIORITY, 13u);
  EXPECT_EQ(eStateK32MainCoproFSM, static_cast<uint32_t>(K32_MAIN_STATE_LISTEN));
  uint8_t written[16];
  EXPECT_EQ(SimCopro_uGetWrites(SIM_COPRO_GD32, written, 16), 8u);
#else
  EXPECT_GE(SimCopro_uGetControlReads(SIM_COPRO_SAMD20), 25u);
  EXPECT_EQ(eStateKeybedCoproFSM, static_cast<uint32_t>(KEYBED_STATE_LISTEN));
  uint8_t written[8];
  EXPECT_EQ(SimCopro_uGetWrites(SIM_COPRO_STM32G0, written, 8), 5u);  // registers 8-12
#endif
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");
}

// Once the handshake stage has begun, every task of the model's table is
// there with its queue length (a held task takes that many posts, the next
// fails) and the tasks have claimed exactly the table's tick slots.
TEST_F(STAGE_WALK, TheStagesCreateTheModelsTaskTable) {
  struct Task {
    uint32_t priority, queue;
  };
#if defined(M4_MODEL_K32)
  const std::vector<Task> tasks = {{1, 4},  {2, 32}, {3, 32},  {4, 32},   {5, 4},  {6, 20},  {7, 32}, {8, 8}, {9, 4},
                                   {10, 4}, {11, 4}, {12, 4},  {13, 180}, {14, 48}, {15, 8}, {16, 32}, {17, 4}};
  const std::set<uint32_t> slots = {0, 1, 10, 16, 18, 20, 26, 30, 36, 40, 45, 46};
#else
  const std::vector<Task> tasks = {{1, 4},  {2, 32}, {3, 32},   {4, 32},  {5, 4},  {6, 20},  {7, 32}, {8, 8},
                                   {9, 4},  {10, 4}, {11, 4},   {12, 180}, {13, 32}, {14, 8}, {15, 32}, {16, 4}};
  const std::set<uint32_t> slots = {0, 1, 6, 10, 16, 18, 20, 26, 30, 40, 46};
#endif
  Sim_vScheduleIpcc(us(50), MAIN_IPCC_CHANNEL_ATTACH);
  ASSERT_TRUE(Sim_bBoot());
  ASSERT_GT(runUntilMainState(MAIN_STATE_HANDSHAKE, us(1000)), 0u);
  ASSERT_EQ(tasks.size(), M4_SCH_PRIO_MAX);
  for (const Task &task : tasks) {
    SCOPED_TRACE(task.priority);
    Sch_vLockTask(task.priority);
    for (uint32_t queued = Sch_uGetLevelQueue(task.priority); queued < task.queue; queued++) {
      ASSERT_EQ(Sch_ePostEvent(task.priority, SCH_SIGNAL_TICK, 0), SCH_OK);
    }
    EXPECT_EQ(Sch_ePostEvent(task.priority, SCH_SIGNAL_TICK, 0), SCH_E_QUEUE_FULL);
  }
  std::set<uint32_t> taken;
  for (uint32_t slot = 0; slot < SCH_PROJ_TICK_SLOTS; slot++) {
    if (SchProj_eRegisterTaskTick(1, slot) != SCH_OK) {
      taken.insert(slot);
    }
  }
  EXPECT_EQ(taken, slots);
}

// The DFU stage runs the knight rider until the register check fails; then
// the error picture: every LED red at level 0.
TEST_F(STAGE_WALK, DfuStageRunsTheBarAndShowsTheErrorPicture) {
  Sim_vSetPin('B', 6, true);
  ASSERT_TRUE(Sim_bBoot());
  Sim_vRunUntil(us(16));
  EXPECT_TRUE(shownLed(76 + 2).lit());  // the bar's first LEDs at level 0 are dim, the third lit
  EXPECT_FALSE(shownLed(76 + LEDS_KNIGHT_RIDER_LENGTH).lit());
  EXPECT_EQ(shownLed(0).single, 153);  // white, level 0
  Sim_vRunUntil(us(60));
  EXPECT_FALSE(shownLed(76).lit());  // the bar has moved on
  Sim_vRunUntil(us(516));            // past the check at the 51st tick
  EXPECT_EQ(shownLed(76), (ShownLed{184, 0, 0, 0}));
  EXPECT_EQ(shownLed(76 + M4_LED_KEY_COUNT - 1), (ShownLed{184, 0, 0, 0}));
  EXPECT_EQ(shownLed(0).single, 153);
}

}  // namespace
}  // namespace m4_test
