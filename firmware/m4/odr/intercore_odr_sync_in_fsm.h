/* The Sync IN pipe (priority 6): the pieces kept of Linux's messages on
 * "rpmsg-vq-odr" sent to the computer on 0x83, one at a time. */
#ifndef INTERCORE_ODR_SYNC_IN_FSM_H
#define INTERCORE_ODR_SYNC_IN_FSM_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define ODR_SYNC_IN_PRIORITY 6u
#define ODR_SYNC_IN_QUEUE_LENGTH 20u

typedef enum {
  ODR_SYNC_IN_STATE_ERROR = 0,
  ODR_SYNC_IN_STATE_WAITING = 1,
  ODR_SYNC_IN_STATE_LINUX_OPEN = 2, /* no host */
  ODR_SYNC_IN_STATE_HOST = 3,       /* Linux not open */
  ODR_SYNC_IN_STATE_IDLE = 4,
  ODR_SYNC_IN_STATE_SENDING = 5,
  ODR_SYNC_IN_STATE_COUNT = 6
} OdrSyncInState;

typedef enum {
  ODR_SYNC_IN_SIGNAL_INIT = 0,
  ODR_SYNC_IN_SIGNAL_RESET = 1,
  ODR_SYNC_IN_SIGNAL_HOST_CONNECTED = 3,
  ODR_SYNC_IN_SIGNAL_LINUX_OPEN = 4,
  ODR_SYNC_IN_SIGNAL_REMOTE_RX = 5,
  ODR_SYNC_IN_SIGNAL_USB_TX_COMPLETE = 7, /* value: the bytes sent */
  ODR_SYNC_IN_SIGNAL_ERROR = 8,           /* no transition anywhere */
  ODR_SYNC_IN_SIGNAL_HOST_DISCONNECTED = 9,
  ODR_SYNC_IN_SIGNAL_USB_TX_REFUSED = 10,
  ODR_SYNC_IN_SIGNAL_COUNT = 11
} OdrSyncInSignal;

extern uint32_t eStateODRSyncInFSM;

void vODRSyncInFSMTask(SchEvent *psEvent);
void ODR_SyncIn_vCreateTask(void);
void ODR_SyncIn_vResetState(void);

#endif
