/*
 * Runs the Async OUT pipe as a table-driven state machine: a transfer from the computer fills the
 * head buffer, its size arrives as USB_RX, the buffer is reported to Linux and the next free one
 * is armed. Callbacks never write the state; they post signals to the pipe's own queue and the
 * transition table decides what those mean. Receiving needs a connected host and registered
 * buffers, in either order, and pauses while no buffer is free or the message stream is critical.
 */
#include "odr/intercore_odr_async_out_fsm.h"

#include <stddef.h>

#include "fsm/fsm.h"
#include "odr/intercore_odr_async_callbacks.h"
#include "odr/intercore_odr_streams.h"
#include "system/error_handler.h"
#include "system/trace_log.h"

/* Set to WAITING explicitly, since zero is the error state. */
uint32_t eStateODRAsyncOutFSM = ODR_ASYNC_OUT_STATE_WAITING;

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(ODR_ASYNC_OUT_PRIORITY, uSignal, 0); }

static void ODR_Async_vInit(SchEvent *psEvent) {
  (void)psEvent;
  ODR_Async_vResetState();
}

/* Arms on the head buffer. When every buffer is still Linux's, or Linux is
 * behind with the messages (after a reconnection, say), the pipe pauses
 * instead, through the signals the fills would have given. */
static void ODR_Async_vOpenPipe(SchEvent *psEvent) {
  (void)psEvent;
  /* Both conditions are tested because each moves the state separately: from RECEIVING, NONE_FREE
     leads to ALL_USED and CRITICAL then to PAUSED_ALL_USED. With one signal left out, the end of
     the other condition alone would take the pipe back to RECEIVING. */
  bool bPause = false;
  if (!ODR_Async_bBufferFree()) {
    vPost(ODR_ASYNC_OUT_SIGNAL_FILLED_NONE_FREE);
    bPause = true;
  }
  if (VIRT_STREAM_uIsCritical(ODR_Async_psGetStream()) != 0u) {
    vPost(ODR_ASYNC_OUT_SIGNAL_STREAM_CRITICAL);
    bPause = true;
  }
  if (!bPause && ODR_Async_eArmHead() != 0) {
    TraceLog_vError("ODR Async pipe reopen failed.\n");
  }
}

static void ODR_Async_vPop(SchEvent *psEvent) { ODR_Async_vPopBuffer(psEvent->uValue); }

/* Leaves ALL_USED. The pop goes first: opening the pipe tests for a free buffer, and before the
   pop it would find none and post NONE_FREE again. */
static void ODR_Async_vPopBufferAndOpenPipe(SchEvent *psEvent) {
  ODR_Async_vPopBuffer(psEvent->uValue);
  ODR_Async_vOpenPipe(psEvent);
}

static void ODR_Async_vHandleTxComplete(SchEvent *psEvent) {
  /* An empty transfer put nothing in the head buffer, so there is nothing to report and the same
     buffer is armed again. */
  if (psEvent->uValue == 0u) {
    ODR_Async_vOpenPipe(psEvent);
    return;
  }
  if (!ODR_Async_bReportHeadFilled(psEvent->uValue)) {
    TraceLog_vWarn("Async OUT: SDB: failed to send %d bytes.\n", (int)ODR_SDB_MESSAGE_SIZE);
    vPost(ODR_ASYNC_OUT_SIGNAL_ERROR);
    return;
  }
  /* Chosen after the report, so that the buffer just handed over counts as used. With two free
     buffers, the first fill posts MORE_FREE, which arms the second; the second fill posts
     NONE_FREE, which leaves USB unarmed until Linux gives a buffer back. */
  vPost(ODR_Async_bBufferFree() ? ODR_ASYNC_OUT_SIGNAL_FILLED_MORE_FREE : ODR_ASYNC_OUT_SIGNAL_FILLED_NONE_FREE);
}

/* The host went away: the pipe starts over, from registered when it is;
 * the buffers Linux holds stay in use until it gives them back. */
static void ODR_Async_vHostGone(SchEvent *psEvent) {
  (void)psEvent;
  /* The disconnection leads to WAITING, where the registration is no longer part of the state;
     this signal restores it. If a new connection is queued ahead of it, the pipe passes through
     HOST and still ends in RECEIVING. */
  if (ODR_Async_bRegistered()) {
    vPost(ODR_ASYNC_OUT_SIGNAL_REGISTERED);
  }
}

/* Part of each row, and the only way out of the error state. RESET has no callback and changes
   just the state. */
#define COMMON_TRANSITIONS                                    \
  [ODR_ASYNC_OUT_SIGNAL_RESET] = ODR_ASYNC_OUT_STATE_WAITING, \
  [ODR_ASYNC_OUT_SIGNAL_HOST_DISCONNECTED] = ODR_ASYNC_OUT_STATE_WAITING

/* Between a disconnection and the next connection Linux may still give
 * buffers back and drain the messages. */
#define WITHOUT_HOST(state)                          \
  [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = (state), \
  [ODR_ASYNC_OUT_SIGNAL_STREAM_LOW] = (state)

/* Cells not listed are zero, which is ODR_ASYNC_OUT_STATE_ERROR, so a signal that a state must
   tolerate is listed even when it changes nothing. PAUSED lists the FILLED signals because
   STREAM_CRITICAL can be queued ahead of them. */
static const uint8_t aaODRAsyncOutFSMTransitions[ODR_ASYNC_OUT_STATE_COUNT][ODR_ASYNC_OUT_SIGNAL_COUNT] = {
    [ODR_ASYNC_OUT_STATE_ERROR] = {COMMON_TRANSITIONS},
    [ODR_ASYNC_OUT_STATE_WAITING] =
        {
            COMMON_TRANSITIONS,
            WITHOUT_HOST(ODR_ASYNC_OUT_STATE_WAITING),
            [ODR_ASYNC_OUT_SIGNAL_INIT] = ODR_ASYNC_OUT_STATE_WAITING,
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_ASYNC_OUT_STATE_HOST,
            [ODR_ASYNC_OUT_SIGNAL_REGISTERED] = ODR_ASYNC_OUT_STATE_REGISTERED,
        },
    [ODR_ASYNC_OUT_STATE_REGISTERED] =
        {
            COMMON_TRANSITIONS,
            WITHOUT_HOST(ODR_ASYNC_OUT_STATE_REGISTERED),
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_ASYNC_OUT_STATE_RECEIVING,
        },
    [ODR_ASYNC_OUT_STATE_HOST] =
        {
            COMMON_TRANSITIONS,
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_ASYNC_OUT_STATE_HOST,
            [ODR_ASYNC_OUT_SIGNAL_REGISTERED] = ODR_ASYNC_OUT_STATE_RECEIVING,
        },
    [ODR_ASYNC_OUT_STATE_RECEIVING] =
        {
            COMMON_TRANSITIONS,
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_ASYNC_OUT_STATE_RECEIVING,
            [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_ASYNC_OUT_STATE_RECEIVING,
            [ODR_ASYNC_OUT_SIGNAL_FILLED_MORE_FREE] = ODR_ASYNC_OUT_STATE_RECEIVING,
            [ODR_ASYNC_OUT_SIGNAL_FILLED_NONE_FREE] = ODR_ASYNC_OUT_STATE_ALL_USED,
            [ODR_ASYNC_OUT_SIGNAL_USB_RX] = ODR_ASYNC_OUT_STATE_RECEIVING,
            [ODR_ASYNC_OUT_SIGNAL_STREAM_CRITICAL] = ODR_ASYNC_OUT_STATE_PAUSED,
        },
    [ODR_ASYNC_OUT_STATE_ALL_USED] =
        {
            COMMON_TRANSITIONS,
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_ASYNC_OUT_STATE_ALL_USED,
            [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_ASYNC_OUT_STATE_RECEIVING,
            [ODR_ASYNC_OUT_SIGNAL_STREAM_CRITICAL] = ODR_ASYNC_OUT_STATE_PAUSED_ALL_USED,
        },
    [ODR_ASYNC_OUT_STATE_PAUSED] =
        {
            COMMON_TRANSITIONS,
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_ASYNC_OUT_STATE_PAUSED,
            [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_ASYNC_OUT_STATE_PAUSED,
            [ODR_ASYNC_OUT_SIGNAL_FILLED_MORE_FREE] = ODR_ASYNC_OUT_STATE_PAUSED,
            [ODR_ASYNC_OUT_SIGNAL_FILLED_NONE_FREE] = ODR_ASYNC_OUT_STATE_PAUSED_ALL_USED,
            [ODR_ASYNC_OUT_SIGNAL_STREAM_LOW] = ODR_ASYNC_OUT_STATE_RECEIVING,
        },
    [ODR_ASYNC_OUT_STATE_PAUSED_ALL_USED] =
        {
            COMMON_TRANSITIONS,
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_ASYNC_OUT_STATE_PAUSED_ALL_USED,
            [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_ASYNC_OUT_STATE_PAUSED,
            [ODR_ASYNC_OUT_SIGNAL_STREAM_LOW] = ODR_ASYNC_OUT_STATE_ALL_USED,
        },
};

#define HOST_GONE [ODR_ASYNC_OUT_SIGNAL_HOST_DISCONNECTED] = ODR_Async_vHostGone

/* Cells not listed are NULL: the state may change, but nothing is run. A repeated HOST_CONNECTED
   arms again in RECEIVING, yet has no callback in ALL_USED or the paused states, where nothing may
   be armed. */
static const FsmCallback aaODRAsyncOutFSMEventCallbacks[ODR_ASYNC_OUT_STATE_COUNT][ODR_ASYNC_OUT_SIGNAL_COUNT] = {
    [ODR_ASYNC_OUT_STATE_ERROR] = {HOST_GONE},
    [ODR_ASYNC_OUT_STATE_WAITING] =
        {
            HOST_GONE,
            [ODR_ASYNC_OUT_SIGNAL_INIT] = ODR_Async_vInit,
            [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_Async_vPop,
        },
    [ODR_ASYNC_OUT_STATE_REGISTERED] =
        {
            HOST_GONE,
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_Async_vOpenPipe,
            [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_Async_vPop,
        },
    [ODR_ASYNC_OUT_STATE_HOST] = {HOST_GONE, [ODR_ASYNC_OUT_SIGNAL_REGISTERED] = ODR_Async_vOpenPipe},
    [ODR_ASYNC_OUT_STATE_RECEIVING] =
        {
            HOST_GONE,
            [ODR_ASYNC_OUT_SIGNAL_HOST_CONNECTED] = ODR_Async_vOpenPipe,
            [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_Async_vPop,
            [ODR_ASYNC_OUT_SIGNAL_FILLED_MORE_FREE] = ODR_Async_vOpenPipe,
            [ODR_ASYNC_OUT_SIGNAL_USB_RX] = ODR_Async_vHandleTxComplete,
        },
    [ODR_ASYNC_OUT_STATE_ALL_USED] =
        {HOST_GONE, [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_Async_vPopBufferAndOpenPipe},
    [ODR_ASYNC_OUT_STATE_PAUSED] =
        {
            HOST_GONE,
            [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_Async_vPop,
            [ODR_ASYNC_OUT_SIGNAL_STREAM_LOW] = ODR_Async_vOpenPipe,
        },
    [ODR_ASYNC_OUT_STATE_PAUSED_ALL_USED] = {HOST_GONE, [ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED] = ODR_Async_vPop},
};

/* The tables are passed as pointers to their first cell, so uSignals is also the row width:
   RECEIVING with USB_RX is cell 4 * 13 + 8 = 60 in both. */
static const FsmMachine csODRAsyncOutFSM = {
    .pcErrorHandlerName = "vODRAsyncOutFSMErrorHandler",
    .peState = &eStateODRAsyncOutFSM,
    .pauTransitions = &aaODRAsyncOutFSMTransitions[0][0],
    .papfCallbacks = &aaODRAsyncOutFSMEventCallbacks[0][0],
    .uStates = ODR_ASYNC_OUT_STATE_COUNT,
    .uSignals = ODR_ASYNC_OUT_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueueODRAsyncOut[ODR_ASYNC_OUT_QUEUE_LENGTH];

void vODRAsyncOutFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csODRAsyncOutFSM, psEvent); }

void ODR_Async_vCreateTask(void) {
  if (Sch_eCreateTask(vODRAsyncOutFSMTask, ODR_ASYNC_OUT_PRIORITY, asQueueODRAsyncOut, ODR_ASYNC_OUT_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

/* Sets the state without going through the queue and without running a callback; the buffers are
   reset separately by ODR_Async_vResetState. */
void ODR_Async_vResetTask(void) { eStateODRAsyncOutFSM = ODR_ASYNC_OUT_STATE_WAITING; }
