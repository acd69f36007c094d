#include "usb/usbd_cdc_if.h"

#include <stddef.h>

#include "intercore/intercore_console.h"
#include "usb/usbd_core.h"

#define USBD_CDC_IN_ENDPOINT 0x84u

static UsbdCdcTxState eTxState;
static uint8_t *puTxData;
static uint32_t uTxLength;

void CDC_vResetState(void) {
  eTxState = USBD_CDC_TX_NOT_STARTED;
  puTxData = NULL;
  uTxLength = 0;
}

uint8_t CDC_Transmit_HS(uint8_t *puData, uint32_t uLength) {
  switch (eTxState) {
    case USBD_CDC_TX_IDLE: {
      eTxState = USBD_CDC_TX_BUSY;
      puTxData = puData;
      uTxLength = uLength;
      uint8_t uResult = USBD_eTransmit(USBD_CDC_IN_ENDPOINT, puData, uLength);
      if (uResult != USBD_OK) {
        CDC_TransmitCplt_HS();
      }
      return uResult;
    }
    case USBD_CDC_TX_BUSY:
      return USBD_CDC_RESULT_BUSY;
    default:
      return USBD_CDC_RESULT_FAIL;
  }
}

UsbdCdcTxState CDC_uGetTxStateHS(void) { return eTxState; }

const uint8_t *CDC_puGetTxDataHS(uint32_t *puLength) {
  *puLength = uTxLength;
  return puTxData;
}

void CDC_Init_HS(void) { eTxState = USBD_CDC_TX_IDLE; }

void CDC_DeInit_HS(void) {
  CDC_vResetState();
  Intercore_Console_vSerialStopped();
}

void CDC_TransmitCplt_HS(void) {
  if (eTxState == USBD_CDC_TX_BUSY) {
    eTxState = USBD_CDC_TX_IDLE;
    puTxData = NULL;
    uTxLength = 0;
  }
}

void CDC_Receive_HS(const uint8_t *puData, uint32_t uLength) { Intercore_Console_vUSBRxCallback(puData, uLength); }
