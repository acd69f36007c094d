/*
 * The LED task (priority 2, tick slot 16): applies LED output reports to the
 * frame buffer and, on every tick while idle, runs an update cycle: colour
 * conversion, then each chip's frame by DMA group by group, each group
 * latched by a broadcast command. Pauses, runs the chips' self test and
 * re-initialises them on request.
 */
#ifndef LEDS_FSM_H
#define LEDS_FSM_H

#include <stdint.h>

#include "leds/leds_hid_interface.h"
#include "scheduler/scheduler_core.h"

#define LEDS_QUEUE_LENGTH 32u
#define LEDS_TICK_SLOT 16u

typedef enum {
  LEDS_STATE_ERROR = 0,
  LEDS_STATE_CREATED = 1,
  LEDS_STATE_UPDATING = 2,
  LEDS_STATE_IDLE = 3,
  LEDS_STATE_PAUSED = 4,
  LEDS_STATE_SELF_TEST_DONE = 5,
  LEDS_STATE_COUNT = 6
} LedsState;

typedef enum {
  LEDS_SIGNAL_INIT = 0,
  LEDS_SIGNAL_RESET = 1,
  LEDS_SIGNAL_TICK = 2,
  /* 3 and 10: LEDS_SIGNAL_REPORT_RECEIVED, LEDS_SIGNAL_REPORT_ERROR */
  LEDS_SIGNAL_FRAME_SENT = 4,
  LEDS_SIGNAL_UPDATE_COMPLETE = 5,
  LEDS_SIGNAL_UPDATE_STALLED = 6,
  LEDS_SIGNAL_SELF_TEST = 7,
  LEDS_SIGNAL_PAUSE_RESUME = 8,
  LEDS_SIGNAL_REINIT = 9,
  LEDS_SIGNAL_COUNT = 11
} LedsSignal;

/* Ticks without progress before the monitor steps in: on the 12th. */
#define LEDS_STALL_TICKS 10u

extern uint32_t eStateLEDsFSM;

void vLEDsFSMTask(SchEvent *psEvent);
/* Creates the task with its queue of 32 events (detached or DFU stage). */
void LEDs_FSM_vCreateTask(void);

/* Requests from other code (vendor requests, interrupts). */
void LEDs_FSM_vRequestPauseResume(void);
void LEDs_FSM_vRequestSelfTest(void);
void LEDs_FSM_vRequestReInit(void);
/* SPI completion (interrupt). */
void LEDs_FSM_vFrameTxCpltCallback(void);

void LEDs_FSM_vResetState(void);

#endif
