/* The Sync OUT pipe (priority 5): the computer's packets on 0x03 into
 * "rpmsg-vq-odr", the endpoint left unarmed while Linux is behind. */
#ifndef INTERCORE_ODR_SYNC_OUT_FSM_H
#define INTERCORE_ODR_SYNC_OUT_FSM_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define ODR_SYNC_OUT_PRIORITY 5u
#define ODR_SYNC_OUT_QUEUE_LENGTH 4u

typedef enum {
  ODR_SYNC_OUT_STATE_ERROR = 0,
  ODR_SYNC_OUT_STATE_WAITING = 1,
  ODR_SYNC_OUT_STATE_LINUX_OPEN = 2, /* no host */
  ODR_SYNC_OUT_STATE_HOST = 3,       /* Linux not open */
  ODR_SYNC_OUT_STATE_RUNNING = 4,
  ODR_SYNC_OUT_STATE_PAUSED = 5, /* Linux not reading */
  ODR_SYNC_OUT_STATE_COUNT = 6
} OdrSyncOutState;

typedef enum {
  ODR_SYNC_OUT_SIGNAL_INIT = 0,
  ODR_SYNC_OUT_SIGNAL_RESET = 1,
  ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED = 3,
  ODR_SYNC_OUT_SIGNAL_LINUX_OPEN = 4,
  ODR_SYNC_OUT_SIGNAL_USB_RX = 5,
  ODR_SYNC_OUT_SIGNAL_STREAM_CRITICAL = 6,
  ODR_SYNC_OUT_SIGNAL_STREAM_LOW = 7,
  ODR_SYNC_OUT_SIGNAL_ERROR = 8, /* no transition anywhere */
  ODR_SYNC_OUT_SIGNAL_HOST_DISCONNECTED = 9,
  ODR_SYNC_OUT_SIGNAL_COUNT = 10
} OdrSyncOutSignal;

extern uint32_t eStateODRSyncOutFSM;

void vODRSyncOutFSMTask(SchEvent *psEvent);
void ODR_SyncOut_vCreateTask(void);
void ODR_SyncOut_vResetState(void);

#endif
