/*
 * A buffered byte stream over one rpmsg endpoint: the form every channel
 * between the coprocessor and Linux takes.
 *
 * Bytes to send go into a transmit ring (from tasks or interrupts) and leave
 * from the idle loop as large rpmsg messages, or at once in a free rpmsg
 * buffer when nothing waits. Received messages are copied into a small
 * receive buffer when they fit, otherwise held in place (up to 16), and are
 * offered to the owner one contiguous piece at a time from the idle loop; the
 * owner consumes any part of the piece, then or later.
 *
 * A stream sends only after Linux's first message has given it its remote
 * address (the open flag); until then bytes queue up.
 */
#ifndef VIRT_STREAM_H
#define VIRT_STREAM_H

#include <stdbool.h>
#include <stdint.h>

#include "openamp/openamp.h"

#define VIRT_STREAM_HELD_MAX 16u
#define VIRT_STREAM_NO_PAYLOAD_LIMIT (-1)

typedef enum {
  VIRT_STREAM_CALLBACK_OPEN = 0,
  VIRT_STREAM_CALLBACK_DATA = 1,
  VIRT_STREAM_CALLBACK_TX_CRITICAL = 2,
  VIRT_STREAM_CALLBACK_TX_LOW = 3,
} VirtStreamCallbackId;

typedef void (*VirtStreamOpenCallback)(void);
/* From the idle loop, for the piece on offer. */
typedef void (*VirtStreamDataCallback)(uint8_t *puData, uint32_t uLength);
/* In the context of the transmit or the service that crossed the level,
 * with the queued byte count. */
typedef void (*VirtStreamLevelCallback)(uint32_t uQueued);
/* Under the stream's mutex, for each non-empty message as it arrives:
 * false takes it away from the stream, unseen by the owner, who has copied
 * it, dropped it or kept it in place (VIRT_STREAM_vKeepInPlace); it goes
 * back to Linux at once unless kept. */
typedef bool (*VirtStreamAdmitCallback)(uint8_t *puData, uint32_t uLength);

typedef union {
  VirtStreamOpenCallback pfOpen;
  VirtStreamDataCallback pfData;
  VirtStreamLevelCallback pfLevel;
} VirtStreamCallback;

typedef struct {
  const char *pcName;
  uint8_t *puBufferTx;
  uint32_t uSizeTx;
  /* The critical callback fires when more than this is queued... */
  uint32_t uLevelCritical;
  /* ...and the low callback when the queue then drains to this or below. */
  uint32_t uLevelLow;
  int32_t iPayloadMax; /* VIRT_STREAM_NO_PAYLOAD_LIMIT: the rpmsg buffer's room */
  uint8_t *puBufferRx; /* NULL, 0: every message is held in place */
  uint32_t uSizeRx;
  /* 1: Linux's first message only opens the stream and is dropped. */
  uint8_t uModeOpen;
} VirtStreamConfig;

typedef struct {
  uint8_t *puData;
  uint32_t uLength;
} VirtStreamPiece;

typedef enum {
  VIRT_STREAM_RX_NOTHING = 0,
  VIRT_STREAM_RX_BUFFER = 1, /* offering bytes of the receive buffer */
  VIRT_STREAM_RX_HELD = 2,   /* offering a held message */
} VirtStreamRxState;

typedef struct {
  RpmsgEndpoint sEndpoint;
  const char *pcName;
  VirtStreamOpenCallback pfOpen;
  VirtStreamDataCallback pfData;
  VirtStreamLevelCallback pfTxCritical;
  VirtStreamLevelCallback pfTxLow;
  VirtStreamAdmitCallback pfAdmit;

  uint8_t *puTxBase;
  uint8_t *puTxEnd;
  uint32_t uTxSize;
  uint32_t uTxQueued;
  uint8_t *puTxWrite;
  uint8_t *puTxRead;
  uint32_t uLevelCritical;
  uint32_t uLevelLow;
  uint32_t uPayloadMax;

  uint8_t *puRxBase;
  uint8_t *puRxEnd;
  uint32_t uRxSize;
  uint32_t uRxFilled;
  uint8_t *puRxWrite;

  VirtStreamPiece asHeld[VIRT_STREAM_HELD_MAX];
  uint32_t uHeldWrite;
  uint32_t uHeldRead;
  uint32_t uHeldCount;

  VirtStreamPiece sCurrent;
  uint8_t eStateRx;
  uint8_t uOpen;
  uint8_t uCritical;
  uint8_t uModeOpen;
} VirtStreamRecord;

/* Resets the stream and creates its endpoint (any local address, the remote
 * address from Linux's first message). 0, or 1 when the transmit side or the
 * open mode is missing or invalid (the stream is still created, without
 * sending, or in mode 0), when the name is missing (no endpoint), or when the
 * endpoint cannot be created (logged). */
int32_t VIRT_STREAM_eInit(VirtStreamRecord *psStream, const VirtStreamConfig *psConfig);
/* 0, or 1 for an unknown id. */
int32_t VIRT_STREAM_eRegisterCallback(VirtStreamRecord *psStream, VirtStreamCallbackId eId, VirtStreamCallback uCallback);

/* From a task or an interrupt: the bytes taken, 0..n; the rest is lost to
 * the caller, who treats a short count as failure. */
uint32_t VIRT_STREAM_uTransmit(VirtStreamRecord *psStream, const uint8_t *puBytes, uint32_t uLength);
/* From a task or an interrupt: true when all the bytes were taken; false
 * when they do not fit the transmit buffer beside what is queued, and none
 * was taken. */
bool VIRT_STREAM_bTransmitWhole(VirtStreamRecord *psStream, const uint8_t *puBytes, uint32_t uLength);

/* Idle-loop work: at most one rpmsg message sent, and the piece on offer
 * handed to the data callback. */
void VIRT_STREAM_vServiceTx(VirtStreamRecord *psStream);
void VIRT_STREAM_vServiceRx(VirtStreamRecord *psStream);

/* The owner consumed n bytes of the piece on offer; 0, or 1 when nothing
 * was offered. Consuming the whole piece offers the next one at once. */
int32_t VIRT_STREAM_eNotifyReadComplete(VirtStreamRecord *psStream, uint32_t uLength);
/* Drops everything received and not yet consumed. */
void VIRT_STREAM_vFlushRx(VirtStreamRecord *psStream);
/* Drops everything received behind the piece on offer, which stays. */
void VIRT_STREAM_vFlushRxBehindCurrent(VirtStreamRecord *psStream);

/* Set after the stream's creation; NULL admits everything. */
void VIRT_STREAM_vSetAdmit(VirtStreamRecord *psStream, VirtStreamAdmitCallback pfAdmit);
/* From the admit callback: the message stays Linux's buffer, not given back
 * when its reception ends, until VIRT_STREAM_vGiveBack (under the stream's
 * mutex, from the idle loop or a task). */
void VIRT_STREAM_vKeepInPlace(VirtStreamRecord *psStream, uint8_t *puData);
void VIRT_STREAM_vGiveBack(VirtStreamRecord *psStream, uint8_t *puData);

uint8_t VIRT_STREAM_uIsCritical(const VirtStreamRecord *psStream);

#endif
