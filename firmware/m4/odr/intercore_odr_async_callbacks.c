/*
 * Lends the buffers registered by Linux to USB in ring order and takes them back in the same
 * order. Messages from the stream either fill the table or become events for the pipe's task, as
 * do the USB completion and the stream's level callbacks. For each transfer the head buffer is
 * armed, then reported to Linux with its byte count, which moves the head on; a returned buffer
 * moves the tail on. Registration must be complete before the ring runs, because the indexes wrap
 * at the registered count.
 */
#include "odr/intercore_odr_async_callbacks.h"

#include <stddef.h>

#include "odr/intercore_odr_async_out_fsm.h"
#include "odr/intercore_odr_streams.h"
#include "port/port.h"
#include "scheduler/scheduler_core.h"
#include "system/byte_order.h"
#include "system/trace_log.h"
#include "usb/usbd_odr_if.h"

typedef struct {
  uint32_t uAddress;
  uint32_t uSize;
} OdrAsyncBuffer;

static OdrAsyncBuffer asBuffersTx[ODR_ASYNC_BUFFERS];
static uint16_t uCountBuffersRegistered;
/* Buffers reported to Linux and not yet given back. Head and tail are equal both when none and
   when all are in use, so this count tells the two apart. An armed buffer is not counted until it
   is reported. */
static uint16_t uCountBuffersUsed;
static uint16_t uIndexBufferHead;
static uint16_t uIndexBufferTail;

void ODR_Async_vResetState(void) {
  uCountBuffersRegistered = 0;
  uCountBuffersUsed = 0;
  uIndexBufferHead = 0;
  uIndexBufferTail = 0;
}

bool ODR_Async_bRegistered(void) { return uCountBuffersRegistered == ODR_ASYNC_BUFFERS; }

/* Also false before the first registration, as 0 is not below 0. */
bool ODR_Async_bBufferFree(void) { return uCountBuffersUsed < uCountBuffersRegistered; }

/* Needs at least one registered buffer, since the count is the divisor. With all 128 registered,
   127 is followed by 0. */
static uint16_t uNext(uint16_t uIndex) { return (uint16_t)((uIndex + 1u) % uCountBuffersRegistered); }

static void vRegisterBuffer(uint32_t uIndex, uint32_t uAddress, uint32_t uSize) {
  if (uCountBuffersRegistered >= ODR_ASYNC_BUFFERS) {
    TraceLog_vError("Too many buffers. Max buffers: %d\n", (int)ODR_ASYNC_BUFFERS);
    return;
  }
  /* Indexes must arrive as 0, 1, 2 and so on, so that an entry's place in the table equals the
     index Linux knows it by. A repeated or skipped index is refused and the count stays. */
  if (uIndex != uCountBuffersRegistered) {
    TraceLog_vError("Wrong buffer received index: %ld awaited index: %d\n", (long)uIndex,
                    (int)uCountBuffersRegistered);
    return;
  }
  /* USB writes into the buffer unchecked later on. */
  if (Port_puMapSharedBuffer(uAddress, uSize) == NULL) {
    TraceLog_vError("ODR Async: buffer %ld outside the shared memory: 0x%08lx, %ld bytes.\n", (long)uIndex,
                    (unsigned long)uAddress, (long)uSize);
    return;
  }
  asBuffersTx[uCountBuffersRegistered++] = (OdrAsyncBuffer){.uAddress = uAddress, .uSize = uSize};
  /* Reached once per reset, because further registrations are refused above. */
  if (uCountBuffersRegistered == ODR_ASYNC_BUFFERS) {
    (void)Sch_ePostEvent(ODR_ASYNC_OUT_PRIORITY, ODR_ASYNC_OUT_SIGNAL_REGISTERED, 0);
  }
}

void vSDBRxCallback(uint8_t *puData, uint32_t uLength) {
  uint32_t uAt = 0;
  /* uAt never passes uLength, so the unsigned subtraction cannot wrap. With 40 bytes, messages at
     0 and 16 are handled and uAt stops at 32, which leaves 8 bytes for the check below. */
  for (; uLength - uAt >= ODR_SDB_MESSAGE_SIZE; uAt += ODR_SDB_MESSAGE_SIZE) {
    const uint8_t *puMessage = &puData[uAt];
    uint32_t uType = ByteOrder_uGetU32(puMessage);
    switch (uType) {
      case ODR_SDB_REGISTER_BUFFER:
        vRegisterBuffer(ByteOrder_uGetU32(&puMessage[4]), ByteOrder_uGetU32(&puMessage[8]),
                        ByteOrder_uGetU32(&puMessage[12]));
        break;
      case ODR_SDB_BUFFER_CONSUMED:
        (void)Sch_ePostEvent(ODR_ASYNC_OUT_PRIORITY, ODR_ASYNC_OUT_SIGNAL_BUFFER_CONSUMED,
                             ByteOrder_uGetU32(&puMessage[8]));
        break;
      default:
        TraceLog_vError("ODR Command Parser: Unknown command %08lx.\n", (unsigned long)uType);
        break;
    }
  }
  if (uAt != uLength) {
    TraceLog_vError("SDB: Partial message received. Not supported.\n");
    (void)Sch_ePostEvent(ODR_ASYNC_OUT_PRIORITY, ODR_ASYNC_OUT_SIGNAL_ERROR, 0);
  }
  (void)VIRT_STREAM_eNotifyReadComplete(ODR_Async_psGetStream(), uLength);
}

void ODR_Async_vStreamCriticalCallback(uint32_t uQueued) {
  (void)uQueued;
  (void)Sch_ePostEvent(ODR_ASYNC_OUT_PRIORITY, ODR_ASYNC_OUT_SIGNAL_STREAM_CRITICAL, 0);
}

void ODR_Async_vStreamLowCallback(uint32_t uQueued) {
  (void)uQueued;
  (void)Sch_ePostEvent(ODR_ASYNC_OUT_PRIORITY, ODR_ASYNC_OUT_SIGNAL_STREAM_LOW, 0);
}

/* Only the length is passed on; the buffer is known to be the armed head. */
int32_t ODR_Async_iUSBRxCallback(uint8_t *puBuffer, uint32_t uLength) {
  (void)puBuffer;
  (void)Sch_ePostEvent(ODR_ASYNC_OUT_PRIORITY, ODR_ASYNC_OUT_SIGNAL_USB_RX, uLength);
  return 0;
}

/* The head must be free, or USB would write into a buffer Linux still holds. */
int32_t ODR_Async_eArmHead(void) {
  const OdrAsyncBuffer *psHead = &asBuffersTx[uIndexBufferHead];
  return ODR_PrepareRXAsync(Port_puMapSharedBuffer(psHead->uAddress, psHead->uSize), psHead->uSize) == 0u ? 0 : 1;
}

bool ODR_Async_bReportHeadFilled(uint32_t uLength) {
  uint8_t auMessage[ODR_SDB_MESSAGE_SIZE];
  ByteOrder_vPutU32(&auMessage[0], ODR_SDB_BUFFER_FILLED);
  ByteOrder_vPutU32(&auMessage[4], uIndexBufferHead);
  ByteOrder_vPutU32(&auMessage[8], asBuffersTx[uIndexBufferHead].uAddress);
  ByteOrder_vPutU32(&auMessage[12], uLength);
  /* The ring moves only once the message is taken, so after a false return the same head can be
     reported again. */
  if (!VIRT_STREAM_bTransmitWhole(ODR_Async_psGetStream(), auMessage, sizeof auMessage)) {
    return false;
  }
  uIndexBufferHead = uNext(uIndexBufferHead);
  uCountBuffersUsed++;
  return true;
}

void ODR_Async_vPopBuffer(uint32_t uAddress) {
  if (uCountBuffersUsed == 0u) {
    TraceLog_vError("ODR Async: Pop failed: No buffers used!.\n");
    return;
  }
  uint32_t uExpected = asBuffersTx[uIndexBufferTail].uAddress;
  /* With buffers 5 and 6 in use, giving back 6 first is refused and 5 stays the tail. */
  if (uAddress != uExpected) {
    TraceLog_vError("ODR Async: Pop buffer address mismatch. Expected: 0x%08lx, received: 0x%08lx.\n",
                    (unsigned long)uExpected, (unsigned long)uAddress);
    return;
  }
  uIndexBufferTail = uNext(uIndexBufferTail);
  uCountBuffersUsed--;
}
