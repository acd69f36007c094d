#include "leds/leds_fsm.h"

#include <stdbool.h>

#include "fsm/fsm.h"
#include "leds/leds_driver_arch.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_rgb_converter.h"
#include "leds/leds_self_test.h"
#include "scheduler/scheduler_project.h"
#include "system/trace_log.h"

uint32_t eStateLEDsFSM = LEDS_STATE_CREATED;

static SchEvent asQueueLEDs[LEDS_QUEUE_LENGTH];

/* The cycle under way: the group and the place in it of the chip sent last. */
static uint32_t uCurrentGroup;
static uint32_t uCurrentSlot;
static uint32_t uStallCounter;

static void vPostToSelf(uint32_t uSignal) { (void)Sch_ePostEvent(LEDS_TASK_PRIORITY, uSignal, 0); }

/* Sends the group's next initialised chip from uSlot on; when there is none
 * left, latches the group and goes on with the next group, or posts the end
 * of the cycle. Chips that could not be initialised are left out. */
static void vSendFrom(uint32_t uGroup, uint32_t uSlot) {
  for (;;) {
    const LedsDriverGroup *psGroup = &casDriverGroups[uGroup];
    for (; uSlot < psGroup->uCount; uSlot++) {
      uint32_t uChip = psGroup->auChips[uSlot];
      if (LEDs_DriverArch_bIsInitialised(uChip)) {
        uCurrentGroup = uGroup;
        uCurrentSlot = uSlot;
        /* A frame that does not start stalls the cycle; the monitor restarts it. */
        (void)LEDs_DriverArch_iSendFrame(uChip);
        return;
      }
    }
    (void)LEDs_DriverArch_iLatchGroup(uGroup);
    if (uGroup + 1u == LEDS_LATCH_GROUPS) {
      vPostToSelf(LEDS_SIGNAL_UPDATE_COMPLETE);
      return;
    }
    uGroup++;
    uSlot = 0;
  }
}

static void vRegisterTaskTick(void) {
  if (SchProj_eRegisterTaskTick(LEDS_TASK_PRIORITY, LEDS_TICK_SLOT) != SCH_OK) {
    TraceLog_vError("%s: Failed to register task tick: %d\n", "vRegisterTaskTick", (int)LEDS_TICK_SLOT);
  }
}

static void LEDs_FSM_vInit(SchEvent *psEvent) {
  (void)psEvent;
  LEDs_FrameBuffer_vClear();
  LEDs_DriverArch_vInit();
  vRegisterTaskTick();
}

static void LEDs_FSM_vUpdateStart(SchEvent *psEvent) {
  (void)psEvent;
  uStallCounter = 0;
  LEDs_RGBConverter_vUpdateNew();
  vSendFrom(0u, 0u);
}

static void LEDs_FSM_vUpdateAdvance(SchEvent *psEvent) {
  (void)psEvent;
  uStallCounter = 0;
  vSendFrom(uCurrentGroup, uCurrentSlot + 1u);
}

static void LEDs_FSM_vUpdateMonitor(SchEvent *psEvent) {
  (void)psEvent;
  if (uStallCounter <= LEDS_STALL_TICKS) {
    uStallCounter++;
    return;
  }
  TraceLog_vError("%s: Update stalled. Attempting recovery...\n", "LEDs_FSM_vUpdateMonitor");
  int32_t iResult = LEDs_DriverArch_iAbortTransfer();
  if (iResult != 0) {
    TraceLog_vError("Recovery attempt failed with error: 0x%08lx.\n", (unsigned long)(uint32_t)iResult);
  }
  uStallCounter = 0;
  vPostToSelf(LEDS_SIGNAL_UPDATE_STALLED);
}

static void LEDs_FSM_vParseRxData(SchEvent *psEvent) {
  (void)psEvent;
  LEDs_HIDInterface_vParseNext();
}

/* The new report was refused unacknowledged and nothing queued was lost:
 * the task goes on. */
static void LEDs_FSM_vReportQueueError(SchEvent *psEvent) {
  (void)psEvent;
  TraceLog_vError("%s: LED report queue full, report refused.\n", "LEDs_FSM_vReportQueueError");
}

static void LEDs_FSM_vSelfTest(SchEvent *psEvent) {
  (void)psEvent;
  LEDs_SelfTest_vRun();
}

/* Reports left queued while the self test's results were shown are applied
 * now; their senders wait for them. */
static void LEDs_FSM_vReInitDrivers(SchEvent *psEvent) {
  (void)psEvent;
  LEDs_DriverArch_vReInit();
  for (uint32_t i = LEDs_HIDInterface_uGetQueued(); i > 0u; i--) {
    vPostToSelf(LEDS_SIGNAL_REPORT_RECEIVED);
  }
}

#define S_ERR LEDS_STATE_ERROR
#define S_UPD LEDS_STATE_UPDATING
#define S_IDLE LEDS_STATE_IDLE
#define S_PAUSE LEDS_STATE_PAUSED
#define S_DONE LEDS_STATE_SELF_TEST_DONE

/* Rows: states 0-5; columns: signals 0 init, 1 reset (handled apart), 2 tick,
 * 3 report, 4 frame sent, 5 complete, 6 stalled, 7 self test, 8 pause,
 * 9 re-init, 10 queue error. */
static const uint8_t aaLEDsFSMTransitions[LEDS_STATE_COUNT][LEDS_SIGNAL_COUNT] = {
    [LEDS_STATE_ERROR] = {0},
    [LEDS_STATE_CREATED] = {S_IDLE},
    [LEDS_STATE_UPDATING] = {S_ERR, S_ERR, S_UPD, S_UPD, S_UPD, S_IDLE, S_IDLE, S_UPD, S_PAUSE, S_UPD, S_UPD},
    [LEDS_STATE_IDLE] = {S_ERR, S_ERR, S_UPD, S_IDLE, S_ERR, S_ERR, S_ERR, S_IDLE, S_PAUSE, S_IDLE, S_IDLE},
    [LEDS_STATE_PAUSED] = {S_ERR, S_ERR, S_PAUSE, S_PAUSE, S_PAUSE, S_PAUSE, S_PAUSE, S_DONE, S_IDLE, S_IDLE,
                           S_PAUSE},
    [LEDS_STATE_SELF_TEST_DONE] = {S_ERR, S_ERR, S_DONE, S_DONE, S_ERR, S_ERR, S_ERR, S_DONE, S_DONE, S_IDLE, S_DONE},
};

static const FsmCallback aaLEDsFSMEventCallbacks[LEDS_STATE_COUNT][LEDS_SIGNAL_COUNT] = {
    [LEDS_STATE_CREATED] = {[LEDS_SIGNAL_INIT] = LEDs_FSM_vInit},
    [LEDS_STATE_UPDATING] =
        {
            [LEDS_SIGNAL_TICK] = LEDs_FSM_vUpdateMonitor,
            [LEDS_SIGNAL_REPORT_RECEIVED] = LEDs_FSM_vParseRxData,
            [LEDS_SIGNAL_FRAME_SENT] = LEDs_FSM_vUpdateAdvance,
            [LEDS_SIGNAL_REPORT_ERROR] = LEDs_FSM_vReportQueueError,
        },
    [LEDS_STATE_IDLE] =
        {
            [LEDS_SIGNAL_TICK] = LEDs_FSM_vUpdateStart,
            [LEDS_SIGNAL_REPORT_RECEIVED] = LEDs_FSM_vParseRxData,
            [LEDS_SIGNAL_REPORT_ERROR] = LEDs_FSM_vReportQueueError,
        },
    [LEDS_STATE_PAUSED] =
        {
            [LEDS_SIGNAL_REPORT_RECEIVED] = LEDs_FSM_vParseRxData,
            [LEDS_SIGNAL_FRAME_SENT] = LEDs_FSM_vUpdateAdvance,
            [LEDS_SIGNAL_SELF_TEST] = LEDs_FSM_vSelfTest,
            [LEDS_SIGNAL_REINIT] = LEDs_FSM_vReInitDrivers,
            [LEDS_SIGNAL_REPORT_ERROR] = LEDs_FSM_vReportQueueError,
        },
    [LEDS_STATE_SELF_TEST_DONE] =
        {
            [LEDS_SIGNAL_SELF_TEST] = LEDs_FSM_vSelfTest,
            [LEDS_SIGNAL_REINIT] = LEDs_FSM_vReInitDrivers,
            [LEDS_SIGNAL_REPORT_ERROR] = LEDs_FSM_vReportQueueError,
        },
};

static const FsmMachine csLEDsFSM = {
    .pcErrorHandlerName = "vLEDsFSMErrorHandler",
    .peState = &eStateLEDsFSM,
    .pauTransitions = &aaLEDsFSMTransitions[0][0],
    .papfCallbacks = &aaLEDsFSMEventCallbacks[0][0],
    .uStates = LEDS_STATE_COUNT,
    .uSignals = LEDS_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

void vLEDsFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csLEDsFSM, psEvent); }

void LEDs_FSM_vCreateTask(void) {
  (void)Sch_eCreateTask(vLEDsFSMTask, LEDS_TASK_PRIORITY, asQueueLEDs, LEDS_QUEUE_LENGTH, LEDS_SIGNAL_INIT, 0);
}

void LEDs_FSM_vRequestPauseResume(void) { vPostToSelf(LEDS_SIGNAL_PAUSE_RESUME); }

void LEDs_FSM_vRequestSelfTest(void) { vPostToSelf(LEDS_SIGNAL_SELF_TEST); }

void LEDs_FSM_vRequestReInit(void) { vPostToSelf(LEDS_SIGNAL_REINIT); }

void LEDs_FSM_vFrameTxCpltCallback(void) { vPostToSelf(LEDS_SIGNAL_FRAME_SENT); }

void LEDs_FSM_vResetState(void) {
  eStateLEDsFSM = LEDS_STATE_CREATED;
  uCurrentGroup = 0;
  uCurrentSlot = 0;
  uStallCounter = 0;
}
