/*
 * The host-data interface's pipes (interface 3) as the host-data tasks use
 * them: Sync OUT on 0x03 into the class's own 512-byte buffer, Sync IN on
 * 0x83 from the caller's bytes, Async OUT on 0x04 straight into a buffer
 * Linux lent. The class reports completions from the USB interrupt to the
 * pipes' callbacks (odr/).
 */
#ifndef USBD_ODR_IF_H
#define USBD_ODR_IF_H

#include <stdint.h>

#define USBD_ODR_SYNC_OUT_ENDPOINT 0x03u
#define USBD_ODR_SYNC_IN_ENDPOINT 0x83u
#define USBD_ODR_ASYNC_OUT_ENDPOINT 0x04u
#define USBD_ODR_PACKET_SIZE 512u

typedef enum {
  USBD_ODR_TX_NOT_STARTED = 0,
  USBD_ODR_TX_IDLE = 1,
  USBD_ODR_TX_BUSY = 2,
} UsbdOdrTxState;

/* Each 0 on success. Arms 0x03 for one packet. */
uint8_t ODR_PrepareRXSync(void);
/* Arms 0x04 to receive up to uSize bytes into the buffer. */
uint8_t ODR_PrepareRXAsync(uint8_t *puBuffer, uint32_t uSize);
/* Starts a transfer on 0x83 from bytes that stay readable until it
 * completes; 1 while one is under way or the class is not started. */
uint8_t ODR_DataTXSync(const uint8_t *puData, uint32_t uLength);
void ODR_StallSyncOut(void);
void ODR_StallAsyncOut(void);
void ODR_FlushSyncIn(void);

UsbdOdrTxState ODR_uGetTxState(void);
void USBD_ODR_vResetState(void);

#endif
