/*
 * The main state machine (priority 1, the lowest task) brings the firmware
 * up in stages: detached (no Linux yet), attached, handshake (the rpmsg link)
 * and main; or the DFU stage, or the engineering boot without Linux.
 */
#ifndef MAIN_FSM_H
#define MAIN_FSM_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define MAIN_FSM_PRIORITY 1u
#define MAIN_FSM_QUEUE_LENGTH 4u
#define MAIN_FSM_TICK_SLOT 46u

typedef enum {
  MAIN_STATE_ERROR = 0,
  MAIN_STATE_INITIAL = 1,
  MAIN_STATE_CHOOSING = 2,
  MAIN_STATE_DETACHED = 3,
  MAIN_STATE_ATTACHED = 4,
  MAIN_STATE_HANDSHAKE = 5,
  MAIN_STATE_MAIN = 6,
  MAIN_STATE_DFU = 7,
  MAIN_STATE_SHUT_DOWN = 8,
  MAIN_STATE_COUNT = 9
} MainState;

typedef enum {
  MAIN_SIGNAL_INIT = 0,
  MAIN_SIGNAL_RESET = 1,
  MAIN_SIGNAL_TICK = 2,
  MAIN_SIGNAL_START_NORMAL = 3,
  MAIN_SIGNAL_START_ENGINEERING = 4,
  MAIN_SIGNAL_START_DFU = 5,
  MAIN_SIGNAL_LINUX_ATTACHED = 6,
  MAIN_SIGNAL_ATTACHED_DONE = 7,
  MAIN_SIGNAL_REMOTE_DATA_RECEIVED = 8,
  MAIN_SIGNAL_REMOTE_DATA_TIMEOUT = 9,
  MAIN_SIGNAL_USB_DFU_DETACH = 10,
  MAIN_SIGNAL_SHUT_DOWN = 11,
  MAIN_SIGNAL_COUNT = 13 /* signal 12 has no transition anywhere */
} MainSignal;

extern uint32_t eStateMainFSM;

void vMainFSMTask(SchEvent *psEvent);

/* Back to state 1 (the state at reset). */
void Main_FSM_vResetState(void);

#endif
