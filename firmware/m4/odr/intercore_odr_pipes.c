/*
 * Treats the three host-data pipes as one for their creation, host connection and reset.
 * Connection changes only post an event to each pipe, which then reacts in its own task.
 */
#include "odr/intercore_odr_pipes.h"

#include "odr/intercore_odr_async_callbacks.h"
#include "odr/intercore_odr_async_out_fsm.h"
#include "odr/intercore_odr_streams.h"
#include "odr/intercore_odr_sync_callbacks.h"
#include "odr/intercore_odr_sync_in_fsm.h"
#include "odr/intercore_odr_sync_in_guard.h"
#include "odr/intercore_odr_sync_out_fsm.h"
#include "scheduler/scheduler_core.h"
#include "usb/usbd_odr_if.h"

void ODR_vCreateTasks(void) {
  ODR_SyncOut_vCreateTask();
  ODR_SyncIn_vCreateTask();
  ODR_Async_vCreateTask();
}

void ODR_vNotifyHostConnection(bool bConnected) {
  (void)Sch_ePostEvent(ODR_SYNC_OUT_PRIORITY,
                       bConnected ? ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED : ODR_SYNC_OUT_SIGNAL_HOST_DISCONNECTED, 0);
  (void)Sch_ePostEvent(ODR_SYNC_IN_PRIORITY,
                       bConnected ? ODR_SYNC_IN_SIGNAL_HOST_CONNECTED : ODR_SYNC_IN_SIGNAL_HOST_DISCONNECTED, 0);
  (void)Sch_ePostEvent(ODR_ASYNC_OUT_PRIORITY,
                       bConnected ? ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED : ODR_ASYNC_OUT_SIGNAL_HOST_DISCONNECTED, 0);
}

/* Writes the state directly and posts nothing. Sync IN needs three of these calls: its piece in
   flight, its machine state and the guard's held pieces are kept in different places. */
void ODR_vResetState(void) {
  ODR_vResetStreams();
  ODR_Sync_vResetState();
  ODR_Async_vResetState();
  ODR_SyncOut_vResetState();
  ODR_SyncIn_vResetState();
  ODR_SyncIn_vResetGuard();
  ODR_Async_vResetTask();
  USBD_ODR_vResetState();
}
