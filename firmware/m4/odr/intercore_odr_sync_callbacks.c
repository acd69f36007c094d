/*
 * Turns stream callbacks and USB completions into events for the two Sync pipes. The bytes
 * themselves are not copied: a pointer and length are kept in one slot per direction, which the
 * pipe reads when it handles the event.
 */
#include "odr/intercore_odr_sync_callbacks.h"

#include <stddef.h>

#include "odr/intercore_odr_sync_in_fsm.h"
#include "odr/intercore_odr_sync_in_guard.h"
#include "odr/intercore_odr_sync_out_fsm.h"
#include "scheduler/scheduler_core.h"

static VirtStreamPiece sBufODRSyncIn;
static VirtStreamPiece sBufODRSyncOut;
/* Stays true until the reset, so that Sync IN can return to its LINUX_OPEN state after a host
   disconnection. */
static bool bLinuxOpen;

void ODR_Sync_vResetState(void) {
  sBufODRSyncIn = (VirtStreamPiece){0};
  sBufODRSyncOut = (VirtStreamPiece){0};
  bLinuxOpen = false;
}

bool ODR_Sync_bLinuxOpen(void) { return bLinuxOpen; }

VirtStreamPiece *ODR_SyncIn_psGetPiece(void) { return &sBufODRSyncIn; }

VirtStreamPiece *ODR_SyncOut_psGetPacket(void) { return &sBufODRSyncOut; }

void ODR_Sync_vStreamOpenCallback(void) {
  bLinuxOpen = true;
  (void)Sch_ePostEvent(ODR_SYNC_IN_PRIORITY, ODR_SYNC_IN_SIGNAL_LINUX_OPEN, 0);
  (void)Sch_ePostEvent(ODR_SYNC_OUT_PRIORITY, ODR_SYNC_OUT_SIGNAL_LINUX_OPEN, 0);
}

/* Offered again on every idle pass until consumed: taken once, and not
 * before the completion of a cut frame that goes first. */
void ODR_SyncIn_vRemoteRxCallback(uint8_t *puData, uint32_t uLength) {
  /* A filled slot means a piece is queued or on USB. Without this test the same held piece,
     offered again on the next pass, would be posted twice. */
  if (sBufODRSyncIn.puData != NULL || puData == NULL || uLength == 0u || ODR_SyncIn_bCompletionDue()) {
    return;
  }
  sBufODRSyncIn = (VirtStreamPiece){.puData = puData, .uLength = uLength};
  (void)Sch_ePostEvent(ODR_SYNC_IN_PRIORITY, ODR_SYNC_IN_SIGNAL_REMOTE_RX, 0);
}

void ODR_SyncOut_vStreamCriticalCallback(uint32_t uQueued) {
  (void)uQueued;
  (void)Sch_ePostEvent(ODR_SYNC_OUT_PRIORITY, ODR_SYNC_OUT_SIGNAL_STREAM_CRITICAL, 0);
}

void ODR_SyncOut_vStreamLowCallback(uint32_t uQueued) {
  (void)uQueued;
  (void)Sch_ePostEvent(ODR_SYNC_OUT_PRIORITY, ODR_SYNC_OUT_SIGNAL_STREAM_LOW, 0);
}

int32_t ODR_SyncOut_iUSBRxCallback(uint8_t *puData, uint32_t uLength) {
  /* Replaces the previous packet. The length is kept here and the event's value is 0, unlike on
     the Async pipe. */
  sBufODRSyncOut = (VirtStreamPiece){.puData = puData, .uLength = uLength};
  (void)Sch_ePostEvent(ODR_SYNC_OUT_PRIORITY, ODR_SYNC_OUT_SIGNAL_USB_RX, 0);
  return 0;
}

/* The byte count travels in the event, so that the pipe can compare it with the length of the
   piece. */
int32_t ODR_SyncIn_iUSBTxCompleteCallback(const uint8_t *puData, uint32_t uLength) {
  (void)puData;
  (void)Sch_ePostEvent(ODR_SYNC_IN_PRIORITY, ODR_SYNC_IN_SIGNAL_USB_TX_COMPLETE, uLength);
  return 0;
}
