#include "odr/intercore_odr_sync_out_fsm.h"

#include <stddef.h>

#include "fsm/fsm.h"
#include "odr/intercore_odr_streams.h"
#include "odr/intercore_odr_sync_callbacks.h"
#include "system/error_handler.h"
#include "system/trace_log.h"
#include "usb/usbd_odr_if.h"

uint32_t eStateODRSyncOutFSM = ODR_SYNC_OUT_STATE_WAITING;

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(ODR_SYNC_OUT_PRIORITY, uSignal, 0); }

static void vArm(void) {
  if (ODR_PrepareRXSync() != 0u) {
    TraceLog_vError("ODR Sync OUT: EP open fail.\n");
  }
}

/* While Linux is behind (after a reconnection, say) the endpoint stays
 * unarmed and the pipe pauses until the stream drains. */
static void ODR_SyncOut_vOpenPipe(SchEvent *psEvent) {
  (void)psEvent;
  if (VIRT_STREAM_uIsCritical(ODR_Sync_psGetStream()) != 0u) {
    vPost(ODR_SYNC_OUT_SIGNAL_STREAM_CRITICAL);
    return;
  }
  vArm();
}

static void ODR_SyncOut_vRemoteTx(SchEvent *psEvent) {
  (void)psEvent;
  VirtStreamRecord *psStream = ODR_Sync_psGetStream();
  VirtStreamPiece *psPacket = ODR_SyncOut_psGetPacket();
  if (psPacket->uLength != 0u &&
      VIRT_STREAM_uTransmit(psStream, psPacket->puData, psPacket->uLength) != psPacket->uLength) {
    vPost(ODR_SYNC_OUT_SIGNAL_ERROR);
  }
  if (VIRT_STREAM_uIsCritical(psStream) == 0u) {
    vArm();
  }
}

/* The host went away: the pipe starts over, from Linux open when it is. */
static void ODR_SyncOut_vHostGone(SchEvent *psEvent) {
  (void)psEvent;
  *ODR_SyncOut_psGetPacket() = (VirtStreamPiece){0};
  if (ODR_Sync_bLinuxOpen()) {
    vPost(ODR_SYNC_OUT_SIGNAL_LINUX_OPEN);
  }
}

#define COMMON_TRANSITIONS                                                    \
  [ODR_SYNC_OUT_SIGNAL_RESET] = ODR_SYNC_OUT_STATE_WAITING,                   \
  [ODR_SYNC_OUT_SIGNAL_HOST_DISCONNECTED] = ODR_SYNC_OUT_STATE_WAITING

static const uint8_t aaODRSyncOutFSMTransitions[ODR_SYNC_OUT_STATE_COUNT][ODR_SYNC_OUT_SIGNAL_COUNT] = {
    [ODR_SYNC_OUT_STATE_ERROR] = {COMMON_TRANSITIONS},
    [ODR_SYNC_OUT_STATE_WAITING] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_OUT_SIGNAL_INIT] = ODR_SYNC_OUT_STATE_WAITING,
            [ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_SYNC_OUT_STATE_HOST,
            [ODR_SYNC_OUT_SIGNAL_LINUX_OPEN] = ODR_SYNC_OUT_STATE_LINUX_OPEN,
            [ODR_SYNC_OUT_SIGNAL_STREAM_LOW] = ODR_SYNC_OUT_STATE_WAITING,
        },
    [ODR_SYNC_OUT_STATE_LINUX_OPEN] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_SYNC_OUT_STATE_RUNNING,
            [ODR_SYNC_OUT_SIGNAL_STREAM_LOW] = ODR_SYNC_OUT_STATE_LINUX_OPEN,
        },
    [ODR_SYNC_OUT_STATE_HOST] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_SYNC_OUT_STATE_HOST,
            [ODR_SYNC_OUT_SIGNAL_LINUX_OPEN] = ODR_SYNC_OUT_STATE_RUNNING,
        },
    [ODR_SYNC_OUT_STATE_RUNNING] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_SYNC_OUT_STATE_RUNNING,
            [ODR_SYNC_OUT_SIGNAL_USB_RX] = ODR_SYNC_OUT_STATE_RUNNING,
            [ODR_SYNC_OUT_SIGNAL_STREAM_CRITICAL] = ODR_SYNC_OUT_STATE_PAUSED,
        },
    [ODR_SYNC_OUT_STATE_PAUSED] =
        {
            COMMON_TRANSITIONS,
            [ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_SYNC_OUT_STATE_PAUSED,
            [ODR_SYNC_OUT_SIGNAL_STREAM_LOW] = ODR_SYNC_OUT_STATE_RUNNING,
        },
};

#define HOST_GONE [ODR_SYNC_OUT_SIGNAL_HOST_DISCONNECTED] = ODR_SyncOut_vHostGone

static const FsmCallback aaODRSyncOutFSMEventCallbacks[ODR_SYNC_OUT_STATE_COUNT][ODR_SYNC_OUT_SIGNAL_COUNT] = {
    [ODR_SYNC_OUT_STATE_ERROR] = {HOST_GONE},
    [ODR_SYNC_OUT_STATE_WAITING] = {HOST_GONE},
    [ODR_SYNC_OUT_STATE_LINUX_OPEN] = {HOST_GONE, [ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_SyncOut_vOpenPipe},
    [ODR_SYNC_OUT_STATE_HOST] = {HOST_GONE, [ODR_SYNC_OUT_SIGNAL_LINUX_OPEN] = ODR_SyncOut_vOpenPipe},
    [ODR_SYNC_OUT_STATE_RUNNING] =
        {
            HOST_GONE,
            [ODR_SYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_SyncOut_vOpenPipe,
            [ODR_SYNC_OUT_SIGNAL_USB_RX] = ODR_SyncOut_vRemoteTx,
        },
    [ODR_SYNC_OUT_STATE_PAUSED] = {HOST_GONE, [ODR_SYNC_OUT_SIGNAL_STREAM_LOW] = ODR_SyncOut_vOpenPipe},
};

static const FsmMachine csODRSyncOutFSM = {
    .pcErrorHandlerName = "vODRSyncOutFSMErrorHandler",
    .peState = &eStateODRSyncOutFSM,
    .pauTransitions = &aaODRSyncOutFSMTransitions[0][0],
    .papfCallbacks = &aaODRSyncOutFSMEventCallbacks[0][0],
    .uStates = ODR_SYNC_OUT_STATE_COUNT,
    .uSignals = ODR_SYNC_OUT_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueueODRSyncOut[ODR_SYNC_OUT_QUEUE_LENGTH];

void vODRSyncOutFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csODRSyncOutFSM, psEvent); }

void ODR_SyncOut_vCreateTask(void) {
  if (Sch_eCreateTask(vODRSyncOutFSMTask, ODR_SYNC_OUT_PRIORITY, asQueueODRSyncOut, ODR_SYNC_OUT_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

void ODR_SyncOut_vResetState(void) { eStateODRSyncOutFSM = ODR_SYNC_OUT_STATE_WAITING; }
