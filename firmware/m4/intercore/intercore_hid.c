/*
 * Runs the HID stream to and from Linux. An incoming message is kept in sReportCurr as a pointer,
 * without a copy, and announced to the HID output task, which processes it, gives its bytes back
 * to the stream and clears sReportCurr. Outgoing reports go straight to the stream's transmit
 * side. vServiceStream, registered as the idle callback, drives both directions.
 */
#include "intercore/intercore_hid.h"

#include <stddef.h>

#include "hid/hid_in.h"
#include "intercore/intercore_hid_out_fsm.h"
#include "intercore/intercore_stream.h"
#include "scheduler/scheduler_core.h"
#include "system/trace_log.h"

#define INTERCORE_HID_TX_SIZE 1024u
#define INTERCORE_HID_TX_CRITICAL 512u
#define INTERCORE_HID_SHORT_WRITE 3

static uint8_t auIntercoreHidStreamTx[INTERCORE_HID_TX_SIZE];
static VirtStreamRecord sIntercoreHidStream;
static IntercoreHidReport sReportCurr;

void Intercore_HID_vResetState(void) {
  sIntercoreHidStream = (VirtStreamRecord){0};
  sReportCurr = (IntercoreHidReport){NULL, 0};
}

VirtStreamRecord *Intercore_HID_psGetStream(void) { return &sIntercoreHidStream; }

const IntercoreHidReport *Intercore_HID_psGetReportCurr(void) { return &sReportCurr; }

void Intercore_HID_vClearReportCurr(void) { sReportCurr = (IntercoreHidReport){NULL, 0}; }

static void vOnOpen(void) {
  (void)Sch_ePostEvent(INTERCORE_HID_OUT_PRIORITY, INTERCORE_HID_OUT_SIGNAL_CHANNEL_OPENED, 0);
}

/* Idle loop, while the stream offers a message: one message is one report. */
static void vRemoteRxCallback(uint8_t *puData, uint32_t uLength) {
  /* While a report is held the offered one is left alone; it can be taken on a later pass, once
     Intercore_HID_vClearReportCurr has run. */
  if (sReportCurr.puData != NULL) {
    return;
  }
  sReportCurr = (IntercoreHidReport){puData, uLength};
  (void)Sch_ePostEvent(INTERCORE_HID_OUT_PRIORITY, INTERCORE_HID_OUT_SIGNAL_REPORT_RECEIVED, 0);
}

static void vOnTxCritical(uint32_t uQueued) { TraceLog_vWarn("Emb. HID: Tx buffer critical (%ld).\n", (long)uQueued); }

static void vServiceStream(void) {
  VIRT_STREAM_vServiceTx(&sIntercoreHidStream);
  VIRT_STREAM_vServiceRx(&sIntercoreHidStream);
}

void Intercore_HID_vInit(void) {
  static const VirtStreamConfig csConfig = {
      .pcName = "rpmsg-vq-hid",
      .puBufferTx = auIntercoreHidStreamTx,
      .uSizeTx = INTERCORE_HID_TX_SIZE,
      .uLevelCritical = INTERCORE_HID_TX_CRITICAL,
      .uLevelLow = 0,
      .iPayloadMax = VIRT_STREAM_NO_PAYLOAD_LIMIT,
      .uModeOpen = 1,
  };
  static const IntercoreStreamCallbacks csCallbacks = {
      .pfOpen = vOnOpen, .pfData = vRemoteRxCallback, .pfTxCritical = vOnTxCritical};
  /* A report left from before would make vRemoteRxCallback refuse every message. */
  sReportCurr = (IntercoreHidReport){NULL, 0};
  Intercore_vOpenStream(&sIntercoreHidStream, &csConfig, &csCallbacks, vServiceStream, "HID");
}

int32_t Intercore_HID_iRemoteTx(const uint8_t *puReport, uint32_t uLength) {
  return VIRT_STREAM_uTransmit(&sIntercoreHidStream, puReport, uLength) < uLength ? INTERCORE_HID_SHORT_WRITE : 0;
}

int32_t Intercore_HID_iSendInputReports(void) {
  static const uint8_t cauIds[] = {HID_REPORT_ID_BUTTONS, HID_REPORT_ID_ENCODERS_PEDALS, HID_REPORT_ID_TOUCHSTRIP,
                                   HID_REPORT_ID_CURRENT_VALUES};
  int32_t iResult = 0;
  for (uint32_t i = 0; i < sizeof cauIds; i++) {
    uint8_t *puReport;
    uint32_t uLength;
    /* A failed fetch discards the sum so far and skips the remaining reports, though earlier ones
       have already been handed to the stream. */
    if (HID_In_iGetReportPtr(cauIds[i], &puReport, &uLength) != 0) {
      return INTERCORE_HID_SHORT_WRITE;
    }
    /* A short write does not stop the loop: two of them give 3 + 3 = 6, and all four give 12. */
    iResult += Intercore_HID_iRemoteTx(puReport, uLength);
  }
  return iResult;
}
