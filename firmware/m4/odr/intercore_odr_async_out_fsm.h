/* The Async OUT pipe (priority 7): the computer's transfers on 0x04 straight
 * into the buffers Linux lends, each reported on "rpmsg-sdb-channel". */
#ifndef INTERCORE_ODR_ASYNC_OUT_FSM_H
#define INTERCORE_ODR_ASYNC_OUT_FSM_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define ODR_ASYNC_OUT_PRIORITY 7u
#define ODR_ASYNC_OUT_QUEUE_LENGTH 32u

typedef enum {
  ODR_ASYNC_OUT_STATE_ERROR = 0,
  ODR_ASYNC_OUT_STATE_WAITING = 1,
  ODR_ASYNC_OUT_STATE_REGISTERED = 2, /* no host */
  ODR_ASYNC_OUT_STATE_HOST = 3,       /* buffers not registered */
  ODR_ASYNC_OUT_STATE_RECEIVING = 4,
  ODR_ASYNC_OUT_STATE_ALL_USED = 5,
  ODR_ASYNC_OUT_STATE_PAUSED = 6, /* Linux not reading the messages */
  ODR_ASYNC_OUT_STATE_PAUSED_ALL_USED = 7,
  ODR_ASYNC_OUT_STATE_COUNT = 8
} OdrAsyncOutState;

typedef enum {
  ODR_ASYNC_OUT_SIGNAL_INIT = 0,
  ODR_ASYNC_OUT_SIGNAL_RESET = 1,
  ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED = 3,
  ODR_ASYNC_OUT_SIGNAL_REGISTERED = 4,
  ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED = 5, /* value: its address */
  ODR_ASYNC_OUT_SIGNAL_FILLED_MORE_FREE = 6,
  ODR_ASYNC_OUT_SIGNAL_FILLED_NONE_FREE = 7,
  ODR_ASYNC_OUT_SIGNAL_USB_RX = 8, /* value: the bytes received */
  ODR_ASYNC_OUT_SIGNAL_STREAM_CRITICAL = 9,
  ODR_ASYNC_OUT_SIGNAL_STREAM_LOW = 10,
  ODR_ASYNC_OUT_SIGNAL_ERROR = 11, /* no transition anywhere */
  ODR_ASYNC_OUT_SIGNAL_HOST_DISCONNECTED = 12,
  ODR_ASYNC_OUT_SIGNAL_COUNT = 13
} OdrAsyncOutSignal;

extern uint32_t eStateODRAsyncOutFSM;

void vODRAsyncOutFSMTask(SchEvent *psEvent);
void ODR_Async_vCreateTask(void);
void ODR_Async_vResetTask(void);

#endif
