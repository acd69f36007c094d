/*
 * Takes Linux's output reports through a table-driven state machine, one at a time. The init event
 * opens the channel, the open signal leads to idle, and a received report is passed to
 * HID_Out_iReportRxCallback while the machine moves to processing. Completion or failure comes
 * back as a posted signal, upon which Intercore_HID_Out_vAdvance releases the message and the
 * machine is idle again. The report itself stays in the HID channel's module, so its bytes must
 * remain unreleased until that signal.
 */
#include "intercore/intercore_hid_out_fsm.h"

#include <stddef.h>

#include "fsm/fsm.h"
#include "hid/hid_out.h"
#include "intercore/intercore_hid.h"
#include "stream/virt_stream.h"
#include "system/error_handler.h"
#include "system/trace_log.h"

/* Starts in the state whose row handles the init signal. */
uint32_t eStateIntercoreHIDOutFSM = INTERCORE_HID_OUT_STATE_NOT_OPEN;

static void vInit(SchEvent *psEvent) {
  (void)psEvent;
  Intercore_HID_vInit();
}

/* The dispatcher has taken the report; possibly later, from another task. */
static void vProcessCompleteCallback(int32_t iResult) {
  (void)iResult;
  (void)Sch_ePostEvent(INTERCORE_HID_OUT_PRIORITY, INTERCORE_HID_OUT_SIGNAL_REPORT_PROCESSED, 0);
}

static void Intercore_HID_Out_vProcess(SchEvent *psEvent) {
  (void)psEvent;
  const IntercoreHidReport *psReport = Intercore_HID_psGetReportCurr();
  if (psReport->puData == NULL) {
    (void)Sch_ePostEvent(INTERCORE_HID_OUT_PRIORITY, INTERCORE_HID_OUT_SIGNAL_NO_REPORT, 0);
    return;
  }
  /* A non-zero result is turned into the failed signal here; otherwise the machine waits in
     processing for vProcessCompleteCallback. */
  if (HID_Out_iReportRxCallback(psReport->puData, psReport->uLength, INTERCORE_HID_OUT_SOURCE_LINUX,
                                vProcessCompleteCallback) != 0) {
    TraceLog_vError("Intercore HID: error processing report 0x%02x.\r\n", (unsigned)psReport->puData[0]);
    (void)Sch_ePostEvent(INTERCORE_HID_OUT_PRIORITY, INTERCORE_HID_OUT_SIGNAL_REPORT_FAILED, 0);
  }
}

/* Runs for processed and failed reports alike, so a failed one also makes room for the next. The
   length must be read before the report is cleared, as clearing sets it to 0 and no bytes would be
   given back. */
static void Intercore_HID_Out_vAdvance(SchEvent *psEvent) {
  (void)psEvent;
  (void)VIRT_STREAM_eNotifyReadComplete(Intercore_HID_psGetStream(), Intercore_HID_psGetReportCurr()->uLength);
  Intercore_HID_vClearReportCurr();
}

#define RESET_TO_FIRST [INTERCORE_HID_OUT_SIGNAL_RESET] = INTERCORE_HID_OUT_STATE_NOT_OPEN

/* Indexed by state, then signal; cells left out are 0, which is INTERCORE_HID_OUT_STATE_ERROR. In
   the flat form given to the dispatcher, idle (2) with report received (4) is element 2 * 8 + 4 =
   20. */
static const uint8_t aaIntercoreHIDOutFSMTransitions[INTERCORE_HID_OUT_STATE_COUNT][INTERCORE_HID_OUT_SIGNAL_COUNT] = {
    [INTERCORE_HID_OUT_STATE_ERROR] = {RESET_TO_FIRST},
    [INTERCORE_HID_OUT_STATE_NOT_OPEN] =
        {
            RESET_TO_FIRST,
            [INTERCORE_HID_OUT_SIGNAL_INIT] = INTERCORE_HID_OUT_STATE_NOT_OPEN,
            [INTERCORE_HID_OUT_SIGNAL_CHANNEL_OPENED] = INTERCORE_HID_OUT_STATE_IDLE,
        },
    [INTERCORE_HID_OUT_STATE_IDLE] =
        {
            RESET_TO_FIRST,
            [INTERCORE_HID_OUT_SIGNAL_REPORT_RECEIVED] = INTERCORE_HID_OUT_STATE_PROCESSING,
        },
    [INTERCORE_HID_OUT_STATE_PROCESSING] =
        {
            RESET_TO_FIRST,
            [INTERCORE_HID_OUT_SIGNAL_REPORT_PROCESSED] = INTERCORE_HID_OUT_STATE_IDLE,
            [INTERCORE_HID_OUT_SIGNAL_REPORT_FAILED] = INTERCORE_HID_OUT_STATE_IDLE,
        },
};

/* Must keep the shape of the transition table, since both are passed with one pair of dimensions. */
static const FsmCallback aaIntercoreHIDOutFSMEventCallbacks[INTERCORE_HID_OUT_STATE_COUNT]
                                                           [INTERCORE_HID_OUT_SIGNAL_COUNT] = {
    [INTERCORE_HID_OUT_STATE_NOT_OPEN] = {[INTERCORE_HID_OUT_SIGNAL_INIT] = vInit},
    [INTERCORE_HID_OUT_STATE_IDLE] = {[INTERCORE_HID_OUT_SIGNAL_REPORT_RECEIVED] = Intercore_HID_Out_vProcess},
    [INTERCORE_HID_OUT_STATE_PROCESSING] =
        {
            [INTERCORE_HID_OUT_SIGNAL_REPORT_PROCESSED] = Intercore_HID_Out_vAdvance,
            [INTERCORE_HID_OUT_SIGNAL_REPORT_FAILED] = Intercore_HID_Out_vAdvance,
        },
};

static const FsmMachine csIntercoreHIDOutFSM = {
    .pcErrorHandlerName = "vIntercoreHIDOutFSMErrorHandler",
    .peState = &eStateIntercoreHIDOutFSM,
    .pauTransitions = &aaIntercoreHIDOutFSMTransitions[0][0],
    .papfCallbacks = &aaIntercoreHIDOutFSMEventCallbacks[0][0],
    .uStates = INTERCORE_HID_OUT_STATE_COUNT,
    .uSignals = INTERCORE_HID_OUT_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueueIntercoreHIDOut[INTERCORE_HID_OUT_QUEUE_LENGTH];

void vIntercoreHIDOutFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csIntercoreHIDOutFSM, psEvent); }

void Intercore_HID_Out_vCreateTask(void) {
  if (Sch_eCreateTask(vIntercoreHIDOutFSMTask, INTERCORE_HID_OUT_PRIORITY, asQueueIntercoreHIDOut,
                      INTERCORE_HID_OUT_QUEUE_LENGTH, SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

void Intercore_HID_Out_vResetState(void) {
  eStateIntercoreHIDOutFSM = INTERCORE_HID_OUT_STATE_NOT_OPEN;
  Intercore_HID_vResetState();
}
