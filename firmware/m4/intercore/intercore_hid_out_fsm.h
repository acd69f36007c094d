/* The HID output task (priority 3): Linux's output reports, one at a time. */
#ifndef INTERCORE_HID_OUT_FSM_H
#define INTERCORE_HID_OUT_FSM_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define INTERCORE_HID_OUT_PRIORITY 3u
#define INTERCORE_HID_OUT_QUEUE_LENGTH 32u
/* The dispatcher's source number of Linux. */
#define INTERCORE_HID_OUT_SOURCE_LINUX 1u

typedef enum {
  INTERCORE_HID_OUT_STATE_ERROR = 0,
  INTERCORE_HID_OUT_STATE_NOT_OPEN = 1,
  INTERCORE_HID_OUT_STATE_IDLE = 2,
  INTERCORE_HID_OUT_STATE_PROCESSING = 3,
  INTERCORE_HID_OUT_STATE_COUNT = 4
} IntercoreHidOutState;

typedef enum {
  INTERCORE_HID_OUT_SIGNAL_INIT = 0,
  INTERCORE_HID_OUT_SIGNAL_RESET = 1,
  INTERCORE_HID_OUT_SIGNAL_CHANNEL_OPENED = 3,
  INTERCORE_HID_OUT_SIGNAL_REPORT_RECEIVED = 4,
  INTERCORE_HID_OUT_SIGNAL_REPORT_PROCESSED = 5,
  INTERCORE_HID_OUT_SIGNAL_REPORT_FAILED = 6,
  INTERCORE_HID_OUT_SIGNAL_NO_REPORT = 7, /* no transition anywhere */
  INTERCORE_HID_OUT_SIGNAL_COUNT = 8
} IntercoreHidOutSignal;

extern uint32_t eStateIntercoreHIDOutFSM;

void vIntercoreHIDOutFSMTask(SchEvent *psEvent);
/* Creates the task (the handshake stage); its init event opens the channel. */
void Intercore_HID_Out_vCreateTask(void);
void Intercore_HID_Out_vResetState(void);

#endif
