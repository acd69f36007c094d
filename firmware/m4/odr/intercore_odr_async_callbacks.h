/*
 * The Async OUT pipe's ends: the ring of buffers Linux lends through
 * "rpmsg-sdb-channel" (16-byte messages of four little-endian words: type 1
 * registers a buffer {index, address, size}, type 2 reports one filled
 * {index, address, bytes}, type 3 gives one back {-, address, -}), the
 * stream's callbacks and the host-data class's completion. Buffers must lie
 * in the memory window Linux shares with the coprocessor.
 */
#ifndef INTERCORE_ODR_ASYNC_CALLBACKS_H
#define INTERCORE_ODR_ASYNC_CALLBACKS_H

#include <stdbool.h>
#include <stdint.h>

#define ODR_ASYNC_BUFFERS 128u

typedef enum {
  ODR_SDB_REGISTER_BUFFER = 1,
  ODR_SDB_BUFFER_FILLED = 2,
  ODR_SDB_BUFFER_CONSUMED = 3,
} OdrSdbMessageType;

/* The stream's callbacks. */
void vSDBRxCallback(uint8_t *puData, uint32_t uLength);
void ODR_Async_vStreamCriticalCallback(uint32_t uQueued);
void ODR_Async_vStreamLowCallback(uint32_t uQueued);
/* From the host-data class: a transfer into the armed buffer ended; 0. */
int32_t ODR_Async_iUSBRxCallback(uint8_t *puBuffer, uint32_t uLength);

/* For the pipe's task. All 128 buffers are registered. */
bool ODR_Async_bRegistered(void);
bool ODR_Async_bBufferFree(void);
/* Arms 0x04 on the head buffer; 0, or 1 when the class refused. */
int32_t ODR_Async_eArmHead(void);
/* Reports the head buffer filled with n bytes and moves on to the next;
 * false when the stream did not take the message (nothing moved). */
bool ODR_Async_bReportHeadFilled(uint32_t uLength);
/* Linux gave the buffer at the address back: it must be the oldest one in
 * use (logged otherwise, nothing changes). */
void ODR_Async_vPopBuffer(uint32_t uAddress);

void ODR_Async_vResetState(void);

#endif
