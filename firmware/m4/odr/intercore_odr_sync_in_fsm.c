/*
 * Sends Linux's pieces to the computer one at a time, as a table-driven state machine. A piece
 * placed in the shared slot arrives as REMOTE_RX, goes to USB and is dropped on completion or
 * refusal, which frees the slot for the next offer. The guard is told when transfers start and end
 * and when the computer comes and goes, since it detects stalls and decides what to hold from
 * that.
 */
#include "odr/intercore_odr_sync_in_fsm.h"

#include <stddef.h>

#include "fsm/fsm.h"
#include "odr/intercore_odr_sync_callbacks.h"
#include "odr/intercore_odr_sync_in_guard.h"
#include "system/error_handler.h"
#include "system/trace_log.h"
#include "usb/usbd_odr_if.h"

/* Also read by the guard, which offers the completion of a cut frame only in IDLE. */
uint32_t eStateODRSyncInFSM = ODR_SYNC_IN_STATE_WAITING;

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(ODR_SYNC_IN_PRIORITY, uSignal, 0); }

/* Consumes the held piece, so that the next one is offered; of the bytes
 * completing a cut frame, uSent went to the computer. */
static void vDropPiece(uint32_t uSent) {
  VirtStreamPiece *psPiece = ODR_SyncIn_psGetPiece();
  /* ODR_SyncIn_bCompletionSent returns false for a piece from the ring, which is then consumed
     whole whatever uSent says. For completion bytes it takes uSent off what is owed: with 20
     offered and 12 sent, 8 stay owed and are offered again. */
  if (psPiece->puData != NULL && !ODR_SyncIn_bCompletionSent(psPiece->puData, uSent)) {
    ODR_SyncIn_vPieceConsumed();
  }
  *psPiece = (VirtStreamPiece){0};
}

static void ODR_SyncIn_vInit(SchEvent *psEvent) {
  (void)psEvent;
  *ODR_SyncIn_psGetPiece() = (VirtStreamPiece){0};
}

static void ODR_SyncIn_vHostCame(SchEvent *psEvent) {
  (void)psEvent;
  ODR_SyncIn_vComputerCame();
}

static void ODR_SyncIn_vIgnoreRemoteRx(SchEvent *psEvent) {
  (void)psEvent;
  TraceLog_vWarn("ODR Sync In: Received message when USB not ready.\n");
  /* Counts the whole piece as sent, so that completion bytes would not stay owed. */
  vDropPiece(ODR_SyncIn_psGetPiece()->uLength);
}

static void ODR_SyncIn_vUSBTx(SchEvent *psEvent) {
  (void)psEvent;
  const VirtStreamPiece *psPiece = ODR_SyncIn_psGetPiece();
  if (psPiece->puData == NULL) {
    vPost(ODR_SYNC_IN_SIGNAL_ERROR);
    return;
  }
  if (ODR_DataTXSync(psPiece->puData, psPiece->uLength) != 0u) {
    /* Posted rather than dropped here, because REMOTE_RX moves the pipe to SENDING and this signal
       is what brings it back to IDLE. */
    vPost(ODR_SYNC_IN_SIGNAL_USB_TX_REFUSED);
  } else {
    /* Starts the stall clock, so it is called only for a transfer that USB accepted. */
    ODR_SyncIn_vTransferStarted();
  }
}

/* A transfer that ended short (cut off by the bus) cannot be resumed: the
 * rest of the piece is dropped so the next one can go. */
static void ODR_SyncIn_vUSBTxComplete(SchEvent *psEvent) {
  /* Called for short transfers too: any end stops the stall clock and lifts a stall. */
  ODR_SyncIn_vTransferEnded();
  const VirtStreamPiece *psPiece = ODR_SyncIn_psGetPiece();
  if (psEvent->uValue != psPiece->uLength) {
    TraceLog_vError("ODR Sync In: %ld of %ld bytes sent.\n", (long)psEvent->uValue, (long)psPiece->uLength);
  }
  /* The bytes really sent matter only for a completion, whose remainder stays owed. */
  vDropPiece(psEvent->uValue);
}

static void ODR_SyncIn_vUSBTxRefused(SchEvent *psEvent) {
  (void)psEvent;
  TraceLog_vWarn("ODR Sync In: USB transfer refused.\n");
  /* Nothing went out: a ring piece is lost, while a completion stays owed in full. */
  vDropPiece(0);
}

/* The host went away: the piece and what was kept for it are dropped and
 * the pipe starts over. */
static void ODR_SyncIn_vHostGone(SchEvent *psEvent) {
  (void)psEvent;
  /* Has to come before ODR_SyncIn_vComputerGone. For completion bytes the drop works out again
     whether anything is owed, and would set the flag that ODR_SyncIn_vComputerGone clears. */
  vDropPiece(0);
  ODR_SyncIn_vComputerGone();
  /* The disconnection leads to WAITING; as Linux still has the channel open, the pipe is moved on
     to LINUX_OPEN to wait for the host alone. */
  if (ODR_Sync_bLinuxOpen()) {
    vPost(ODR_SYNC_IN_SIGNAL_LINUX_OPEN);
  }
}

#define COMMON_TRANSITIONS                                  \
  [ODR_SYNC_IN_SIGNAL_RESET] = ODR_SYNC_IN_STATE_WAITING,   \
  [ODR_SYNC_IN_SIGNAL_HOST_DISCONNECTED] = ODR_SYNC_IN_STATE_WAITING

/* Cells not listed are zero, the error state. SENDING does not list REMOTE_RX: the single slot
   stays filled during a transfer, so no new piece is posted. */
static const uint8_t aaODRSyncInFSMTransitions[ODR_SYNC_IN_STATE_COUNT][ODR_SYNC_IN_SIGNAL_COUNT] = {
    [ODR_SYNC_IN_STATE_ERROR] = {COMMON_TRANSITIONS},
    [ODR_SYNC_IN_STATE_WAITING] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_IN_SIGNAL_INIT] = ODR_SYNC_IN_STATE_WAITING,
            [ODR_SYNC_IN_SIGNAL_HOST_CONNECTED] = ODR_SYNC_IN_STATE_HOST,
            [ODR_SYNC_IN_SIGNAL_LINUX_OPEN] = ODR_SYNC_IN_STATE_LINUX_OPEN,
        },
    [ODR_SYNC_IN_STATE_LINUX_OPEN] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_IN_SIGNAL_HOST_CONNECTED] = ODR_SYNC_IN_STATE_IDLE,
            [ODR_SYNC_IN_SIGNAL_REMOTE_RX] = ODR_SYNC_IN_STATE_LINUX_OPEN,
        },
    [ODR_SYNC_IN_STATE_HOST] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_IN_SIGNAL_HOST_CONNECTED] = ODR_SYNC_IN_STATE_HOST,
            [ODR_SYNC_IN_SIGNAL_LINUX_OPEN] = ODR_SYNC_IN_STATE_IDLE,
        },
    [ODR_SYNC_IN_STATE_IDLE] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_IN_SIGNAL_HOST_CONNECTED] = ODR_SYNC_IN_STATE_IDLE,
            [ODR_SYNC_IN_SIGNAL_REMOTE_RX] = ODR_SYNC_IN_STATE_SENDING,
        },
    [ODR_SYNC_IN_STATE_SENDING] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_IN_SIGNAL_HOST_CONNECTED] = ODR_SYNC_IN_STATE_IDLE,
            [ODR_SYNC_IN_SIGNAL_USB_TX_COMPLETE] = ODR_SYNC_IN_STATE_IDLE,
            [ODR_SYNC_IN_SIGNAL_USB_TX_REFUSED] = ODR_SYNC_IN_STATE_IDLE,
        },
};

#define HOST_GONE [ODR_SYNC_IN_SIGNAL_HOST_DISCONNECTED] = ODR_SyncIn_vHostGone

/* ODR_SyncIn_vHostCame runs on the first connection, from WAITING or LINUX_OPEN; a repeated one in
   HOST or IDLE runs nothing. */
static const FsmCallback aaODRSyncInFSMEventCallbacks[ODR_SYNC_IN_STATE_COUNT][ODR_SYNC_IN_SIGNAL_COUNT] = {
    [ODR_SYNC_IN_STATE_ERROR] = {HOST_GONE},
    [ODR_SYNC_IN_STATE_WAITING] = {HOST_GONE, [ODR_SYNC_IN_SIGNAL_INIT] = ODR_SyncIn_vInit,
                                   [ODR_SYNC_IN_SIGNAL_HOST_CONNECTED] = ODR_SyncIn_vHostCame},
    [ODR_SYNC_IN_STATE_LINUX_OPEN] = {HOST_GONE, [ODR_SYNC_IN_SIGNAL_HOST_CONNECTED] = ODR_SyncIn_vHostCame,
                                      [ODR_SYNC_IN_SIGNAL_REMOTE_RX] = ODR_SyncIn_vIgnoreRemoteRx},
    [ODR_SYNC_IN_STATE_HOST] = {HOST_GONE},
    [ODR_SYNC_IN_STATE_IDLE] = {HOST_GONE, [ODR_SYNC_IN_SIGNAL_REMOTE_RX] = ODR_SyncIn_vUSBTx},
    [ODR_SYNC_IN_STATE_SENDING] =
        {
            HOST_GONE,
            [ODR_SYNC_IN_SIGNAL_USB_TX_COMPLETE] = ODR_SyncIn_vUSBTxComplete,
            [ODR_SYNC_IN_SIGNAL_USB_TX_REFUSED] = ODR_SyncIn_vUSBTxRefused,
        },
};

/* uSignals is also the row width of both tables: SENDING with USB_TX_COMPLETE is cell 5 * 11 + 7 =
   62. */
static const FsmMachine csODRSyncInFSM = {
    .pcErrorHandlerName = "vODRSyncInFSMErrorHandler",
    .peState = &eStateODRSyncInFSM,
    .pauTransitions = &aaODRSyncInFSMTransitions[0][0],
    .papfCallbacks = &aaODRSyncInFSMEventCallbacks[0][0],
    .uStates = ODR_SYNC_IN_STATE_COUNT,
    .uSignals = ODR_SYNC_IN_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueueODRSyncIn[ODR_SYNC_IN_QUEUE_LENGTH];

void vODRSyncInFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csODRSyncInFSM, psEvent); }

void ODR_SyncIn_vCreateTask(void) {
  if (Sch_eCreateTask(vODRSyncInFSMTask, ODR_SYNC_IN_PRIORITY, asQueueODRSyncIn, ODR_SYNC_IN_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

/* Resets the machine's state only; the slot and the guard have their own resets. */
void ODR_SyncIn_vResetState(void) { eStateODRSyncInFSM = ODR_SYNC_IN_STATE_WAITING; }
