/*
 * The serial console's glue to the USB device's CDC ACM class (interfaces 5
 * and 6): the transmitter's state and the transfer on endpoint 0x84 under
 * way. The USB device core drives the class callbacks (in the USB
 * interrupt); until the device has started the class, it is not started.
 */
#ifndef USBD_CDC_IF_H
#define USBD_CDC_IF_H

#include <stdint.h>

typedef enum {
  USBD_CDC_TX_NOT_STARTED = 0,
  USBD_CDC_TX_IDLE = 1,
  USBD_CDC_TX_BUSY = 2,
} UsbdCdcTxState;

#define USBD_CDC_RESULT_BUSY 1u
#define USBD_CDC_RESULT_FAIL 3u

/* Starts a transfer to the computer on 0x84 when the transmitter is idle
 * (the core's result; the bytes must stay readable until it completes);
 * 1 busy, 3 not started. */
uint8_t CDC_Transmit_HS(uint8_t *puData, uint32_t uLength);
UsbdCdcTxState CDC_uGetTxStateHS(void);
/* The transfer under way (NULL when none) and its length. */
const uint8_t *CDC_puGetTxDataHS(uint32_t *puLength);

/* Class callbacks of the USB device core: the configuration was set or
 * ended, the transfer on 0x84 completed, bytes arrived on 0x05. */
void CDC_Init_HS(void);
void CDC_DeInit_HS(void);
void CDC_TransmitCplt_HS(void);
void CDC_Receive_HS(const uint8_t *puData, uint32_t uLength);

void CDC_vResetState(void);

#endif
