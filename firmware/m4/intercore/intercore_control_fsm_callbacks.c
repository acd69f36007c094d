/*
 * Parses control frames out of the stream's messages for the control channel's state machine.
 * vRemoteRxCallback keeps one offered message and posts a data event;
 * Intercore_Control_vSizeParse, Intercore_Control_vCommandStore and
 * Intercore_Control_vPayloadProcess then read it in place, in that order, through the shared
 * static cursor. vConsume hands read bytes back to the stream and posts the next data event while
 * bytes remain, so the parser advances step by step. A payload may run over several messages, but
 * each of the two header words must lie whole in one.
 */
#include "intercore/intercore_control_fsm_callbacks.h"

#include <stddef.h>

#include "intercore/intercore_control_commands_in.h"
#include "intercore/intercore_control_commands_out.h"
#include "intercore/intercore_control_fsm.h"
#include "stream/virt_stream.h"
#include "system/byte_order.h"
#include "system/trace_log.h"

#define INTERCORE_CONTROL_WORD 4u

/* The message being parsed: NULL while the parser waits for one. */
static uint8_t *puBufferReadCurr;
static uint16_t uLengthBufferRemaining;
/* Keeps its value after the frame ends, so it says something about a running transfer only
   together with the state. */
static uint32_t uIDCommandCurr;
static uint32_t uLengthPayloadRemaining;

void Intercore_Control_vResetParser(void) {
  puBufferReadCurr = NULL;
  uLengthBufferRemaining = 0;
  uIDCommandCurr = 0;
  uLengthPayloadRemaining = 0;
}

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(INTERCORE_CONTROL_PRIORITY, uSignal, 0); }

static void vOnOpen(void) { vPost(INTERCORE_CONTROL_SIGNAL_CHANNEL_OPENED); }

/* Idle loop, while the stream offers a message. */
static void vRemoteRxCallback(uint8_t *puData, uint32_t uLength) {
  /* The message in hand must be finished first: taking another would overwrite the cursor and lose
     its unread bytes. */
  if (puBufferReadCurr != NULL) {
    return;
  }
  puBufferReadCurr = puData;
  uLengthBufferRemaining = (uint16_t)uLength; /* a held message: at most 496 bytes */
  vPost(INTERCORE_CONTROL_SIGNAL_DATA);
}

static void vOnTxCritical(uint32_t uQueued) {
  TraceLog_vWarn("Emb. Control: Tx buffer critical (%ld).\n", (long)uQueued);
}

static void vServiceStream(void) {
  VIRT_STREAM_vServiceTx(Intercore_Control_psGetStream());
  VIRT_STREAM_vServiceRx(Intercore_Control_psGetStream());
}

void Intercore_Control_vInit(SchEvent *psEvent) {
  (void)psEvent;
  static const IntercoreStreamCallbacks csCallbacks = {
      .pfOpen = vOnOpen, .pfData = vRemoteRxCallback, .pfTxCritical = vOnTxCritical};
  Intercore_Control_vResetParser();
  Intercore_Control_vOpenStream(&csCallbacks, vServiceStream);
}

/* Consumes bytes of the message; then either the rest is parsed next or the
 * parser waits for the next message. */
static void vConsume(uint32_t uLength) {
  (void)VIRT_STREAM_eNotifyReadComplete(Intercore_Control_psGetStream(), uLength);
  puBufferReadCurr += uLength;
  uLengthBufferRemaining = (uint16_t)(uLengthBufferRemaining - uLength);
  if (uLengthBufferRemaining != 0u) {
    vPost(INTERCORE_CONTROL_SIGNAL_DATA);
  } else {
    puBufferReadCurr = NULL;
  }
}

/* A frame that cannot be parsed: the framework reports the protocol error and
 * enters the error state, the rest of the message is dropped, and the parser
 * starts again at the next message. */
static void vResynchronise(void) {
  /* The open signal is posted again after the reset, because the stream itself stays open. */
  vPost(INTERCORE_CONTROL_SIGNAL_PROTOCOL_ERROR);
  (void)VIRT_STREAM_eNotifyReadComplete(Intercore_Control_psGetStream(), uLengthBufferRemaining);
  puBufferReadCurr = NULL;
  uLengthBufferRemaining = 0;
  vPost(SCH_SIGNAL_RESET);
  vPost(INTERCORE_CONTROL_SIGNAL_CHANNEL_OPENED);
}

bool Intercore_Control_bPersistentDataTransferOpen(void) {
  return eStateIntercoreControlFSM == INTERCORE_CONTROL_STATE_PAYLOAD &&
         uIDCommandCurr == INTERCORE_CONTROL_IN_PERSISTENT_DATA;
}

void Intercore_Control_vSizeParse(SchEvent *psEvent) {
  (void)psEvent;
  if (uLengthBufferRemaining < INTERCORE_CONTROL_WORD) {
    vResynchronise();
    return;
  }
  uint32_t uLength = ByteOrder_uGetU32(puBufferReadCurr);
  /* The lower bound also keeps the subtraction below from wrapping to a huge payload; a length
     equal to the header size gives 0 and the no-payload signal. */
  if (uLength < INTERCORE_CONTROL_HEADER_SIZE || uLength > INTERCORE_CONTROL_FRAME_MAX) {
    TraceLog_vError("%s: Invalid frame size.\n", "Intercore_Control_vSizeParse");
    vResynchronise();
    return;
  }
  uLengthPayloadRemaining = uLength - INTERCORE_CONTROL_HEADER_SIZE;
  /* Posted before vConsume posts its data event, so that the state machine has changed state when
     the command word is due. */
  vPost(uLengthPayloadRemaining == 0u ? INTERCORE_CONTROL_SIGNAL_LENGTH_NO_PAYLOAD
                                      : INTERCORE_CONTROL_SIGNAL_LENGTH_PAYLOAD);
  vConsume(INTERCORE_CONTROL_WORD);
}

void Intercore_Control_vCommandStore(SchEvent *psEvent) {
  (void)psEvent;
  if (uLengthBufferRemaining < INTERCORE_CONTROL_WORD) {
    vResynchronise();
    return;
  }
  uIDCommandCurr = ByteOrder_uGetU32(puBufferReadCurr);
  const IntercoreControlCommandIn *psCommand = Intercore_Control_psGetCommandIn(uIDCommandCurr);
  /* An unknown command gets no handler, yet its bytes are consumed, which keeps the parser in step
     with the next frame. */
  if (psCommand != NULL && psCommand->pfStart != NULL) {
    psCommand->pfStart(uIDCommandCurr);
  }
  vConsume(INTERCORE_CONTROL_WORD);
}

void Intercore_Control_vPayloadProcess(SchEvent *psEvent) {
  (void)psEvent;
  const IntercoreControlCommandIn *psCommand = Intercore_Control_psGetCommandIn(uIDCommandCurr);
  /* With 100 payload bytes due and 60 in hand, pfPartial gets 60 and 40 stay due; the next
     message's first 40 go to pfComplete, which thus sees the last piece and not the whole payload. */
  if (uLengthBufferRemaining < uLengthPayloadRemaining) {
    uint32_t uLength = uLengthBufferRemaining;
    if (psCommand != NULL && psCommand->pfPartial != NULL) {
      psCommand->pfPartial(uIDCommandCurr, puBufferReadCurr, uLength);
    }
    uLengthPayloadRemaining -= uLength;
    vConsume(uLength);
    return;
  }
  uint32_t uLength = uLengthPayloadRemaining;
  if (psCommand != NULL && psCommand->pfComplete != NULL) {
    psCommand->pfComplete(uIDCommandCurr, puBufferReadCurr, uLength);
  }
  uLengthPayloadRemaining = 0;
  vPost(INTERCORE_CONTROL_SIGNAL_PAYLOAD_COMPLETE);
  vConsume(uLength);
}
