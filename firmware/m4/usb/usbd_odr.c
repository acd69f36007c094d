/* The host-data class driver (interface 3): its descriptors and its setup
 * requests, the Microsoft OS extended properties among them. */

#include <stdbool.h>
#include <stddef.h>

#include "odr/intercore_odr_async_callbacks.h"
#include "odr/intercore_odr_sync_callbacks.h"
#include "usb/usbd_classes.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_composite_ids.h"
#include "usb/usbd_odr_if.h"

#define USBD_ODR_MS_PROPERTIES_INDEX 5u
#define USBD_ODR_MS_PROPERTIES_LENGTH 142u

/* The class's state: the Sync OUT packet, the Sync IN transfer under way,
 * the Async OUT buffer. */
typedef struct {
  uint8_t auBufferRx[USBD_ODR_PACKET_SIZE];
  uint32_t uLengthRx;
  const uint8_t *puDataTx;
  uint32_t uLengthTx;
  bool bZeroLengthSent;
  UsbdOdrTxState eStateTx;
  uint8_t *puBufferAsync;
  uint8_t uAltSetting;
} UsbdOdrHandle;

static UsbdOdrHandle hODR;
static uint8_t auReply[1];
static uint8_t USBD_ODR_MSExtendedPropertiesDescriptor[USBD_ODR_MS_PROPERTIES_LENGTH];

static const uint8_t cauConfigBlock[39] = {
    0x09, 0x02, 39,   0x00, 0x01, 0x01, 0x00, 0x80, 0xF0, /* the class's own header */
    0x09, 0x04, 0x03, 0x00, 0x03, 0xFF, 0x0D, 0x00, 0x09, /* interface 3, vendor */
    0x07, 0x05, 0x03, 0x02, 0x00, 0x02, 0x00,             /* bulk OUT 0x03: Sync OUT */
    0x07, 0x05, 0x83, 0x02, 0x00, 0x02, 0x00,             /* bulk IN 0x83: Sync IN */
    0x07, 0x05, 0x04, 0x02, 0x00, 0x02, 0x00,             /* bulk OUT 0x04: Async OUT */
};

static uint32_t uPutU32(uint8_t *puAt, uint32_t uValue) {
  for (uint32_t i = 0; i < 4u; i++) {
    puAt[i] = (uint8_t)(uValue >> (8u * i));
  }
  return 4u;
}

/* The text with its terminator as UTF-16LE. */
static uint32_t uPutUtf16(uint8_t *puAt, const char *pcText) {
  uint32_t uLength = 0;
  do {
    puAt[uLength++] = (uint8_t)*pcText;
    puAt[uLength++] = 0;
  } while (*pcText++ != '\0');
  return uLength;
}

/* One property: the device-interface GUID, a zero-terminated string. */
static const uint8_t *puGetMSProperties(void) {
  uint8_t *puAt = USBD_ODR_MSExtendedPropertiesDescriptor;
  puAt += uPutU32(puAt, USBD_ODR_MS_PROPERTIES_LENGTH);
  *puAt++ = 0x00; /* bcdVersion 1.00 */
  *puAt++ = 0x01;
  *puAt++ = USBD_ODR_MS_PROPERTIES_INDEX;
  *puAt++ = 0;
  *puAt++ = 1; /* wCount */
  *puAt++ = 0;
  puAt += uPutU32(puAt, USBD_ODR_MS_PROPERTIES_LENGTH - 10u);
  puAt += uPutU32(puAt, 1u);
  *puAt++ = 40; /* wPropertyNameLength */
  *puAt++ = 0;
  puAt += uPutUtf16(puAt, "DeviceInterfaceGUID");
  puAt += uPutU32(puAt, 78u);
  (void)uPutUtf16(puAt, USBD_ODR_INTERFACE_GUID);
  return USBD_ODR_MSExtendedPropertiesDescriptor;
}

static uint8_t eStandardRequest(const UsbdSetupRequest *psRequest) {
  switch (psRequest->bRequest) {
    case USBD_REQ_GET_INTERFACE:
      if (USBD_uGetDeviceState() != USBD_STATE_CONFIGURED) {
        return USBD_FAIL;
      }
      auReply[0] = hODR.uAltSetting;
      return USBD_eCtlSendData(auReply, 1u);
    case USBD_REQ_SET_INTERFACE:
      if (USBD_uGetDeviceState() != USBD_STATE_CONFIGURED) {
        return USBD_FAIL;
      }
      hODR.uAltSetting = (uint8_t)psRequest->wValue;
      return USBD_OK;
    case USBD_REQ_CLEAR_FEATURE:
      return USBD_OK;
    default:
      return USBD_FAIL;
  }
}

static uint8_t eSetup(const UsbdSetupRequest *psRequest) {
  switch (psRequest->bmRequestType & USBD_REQ_TYPE_MASK) {
    case USBD_REQ_TYPE_STANDARD:
      return eStandardRequest(psRequest);
    case USBD_REQ_TYPE_VENDOR:
      if (psRequest->bRequest != USBD_COMPOSITE_uGetMSOSDescriptorVendorCode() ||
          psRequest->wIndex != USBD_ODR_MS_PROPERTIES_INDEX) {
        return USBD_FAIL;
      }
      return USBD_eCtlSendData(puGetMSProperties(), psRequest->wLength < USBD_ODR_MS_PROPERTIES_LENGTH
                                                        ? psRequest->wLength
                                                        : USBD_ODR_MS_PROPERTIES_LENGTH);
    default:
      return USBD_FAIL;
  }
}

static uint8_t eInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  if (USBD_eGetSpeed() != PORT_USB_SPEED_HIGH ||
      USBD_eOpenEndpoint(USBD_ODR_SYNC_OUT_ENDPOINT, PORT_USB_EP_TYPE_BULK, USBD_ODR_PACKET_SIZE) != USBD_OK ||
      USBD_eOpenEndpoint(USBD_ODR_SYNC_IN_ENDPOINT, PORT_USB_EP_TYPE_BULK, USBD_ODR_PACKET_SIZE) != USBD_OK ||
      USBD_eOpenEndpoint(USBD_ODR_ASYNC_OUT_ENDPOINT, PORT_USB_EP_TYPE_BULK, USBD_ODR_PACKET_SIZE) != USBD_OK) {
    return USBD_FAIL;
  }
  hODR = (UsbdOdrHandle){.eStateTx = USBD_ODR_TX_IDLE};
  return USBD_OK;
}

static uint8_t eDeInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  USBD_vCloseEndpoint(USBD_ODR_SYNC_OUT_ENDPOINT);
  USBD_vCloseEndpoint(USBD_ODR_SYNC_IN_ENDPOINT);
  USBD_vCloseEndpoint(USBD_ODR_ASYNC_OUT_ENDPOINT);
  hODR.eStateTx = USBD_ODR_TX_NOT_STARTED;
  return USBD_OK;
}

/* A transfer of whole packets ends with a zero-length packet before it
 * counts as complete. */
static uint8_t eDataIn(uint8_t uEndpoint) {
  if (uEndpoint != (USBD_ODR_SYNC_IN_ENDPOINT & 0x0Fu) || hODR.eStateTx != USBD_ODR_TX_BUSY) {
    return USBD_OK;
  }
  if (hODR.uLengthTx != 0u && hODR.uLengthTx % USBD_ODR_PACKET_SIZE == 0u && !hODR.bZeroLengthSent) {
    hODR.bZeroLengthSent = true;
    return USBD_eTransmit(USBD_ODR_SYNC_IN_ENDPOINT, NULL, 0u);
  }
  hODR.eStateTx = USBD_ODR_TX_IDLE;
  (void)ODR_SyncIn_iUSBTxCompleteCallback(hODR.puDataTx, hODR.uLengthTx);
  return USBD_OK;
}

static uint8_t eDataOut(uint8_t uEndpoint) {
  switch (uEndpoint) {
    case USBD_ODR_SYNC_OUT_ENDPOINT:
      hODR.uLengthRx = USBD_uGetRxDataSize(uEndpoint);
      (void)ODR_SyncOut_iUSBRxCallback(hODR.auBufferRx, hODR.uLengthRx);
      return USBD_OK;
    case USBD_ODR_ASYNC_OUT_ENDPOINT:
      (void)ODR_Async_iUSBRxCallback(hODR.puBufferAsync, USBD_uGetRxDataSize(uEndpoint));
      return USBD_OK;
    default:
      return USBD_FAIL;
  }
}

uint8_t ODR_PrepareRXSync(void) {
  return USBD_ePrepareReceive(USBD_ODR_SYNC_OUT_ENDPOINT, hODR.auBufferRx, sizeof hODR.auBufferRx);
}

uint8_t ODR_PrepareRXAsync(uint8_t *puBuffer, uint32_t uSize) {
  hODR.puBufferAsync = puBuffer;
  return USBD_ePrepareReceive(USBD_ODR_ASYNC_OUT_ENDPOINT, puBuffer, uSize);
}

uint8_t ODR_DataTXSync(const uint8_t *puData, uint32_t uLength) {
  if (hODR.eStateTx != USBD_ODR_TX_IDLE) {
    return USBD_BUSY;
  }
  hODR.eStateTx = USBD_ODR_TX_BUSY;
  hODR.puDataTx = puData;
  hODR.uLengthTx = uLength;
  hODR.bZeroLengthSent = false;
  uint8_t eResult = USBD_eTransmit(USBD_ODR_SYNC_IN_ENDPOINT, puData, uLength);
  if (eResult != USBD_OK) {
    hODR.eStateTx = USBD_ODR_TX_IDLE;
  }
  return eResult;
}

void ODR_StallSyncOut(void) { USBD_vStallEndpoint(USBD_ODR_SYNC_OUT_ENDPOINT); }

void ODR_StallAsyncOut(void) { USBD_vStallEndpoint(USBD_ODR_ASYNC_OUT_ENDPOINT); }

void ODR_FlushSyncIn(void) { Port_vUsbFlush(USBD_ODR_SYNC_IN_ENDPOINT); }

UsbdOdrTxState ODR_uGetTxState(void) { return hODR.eStateTx; }

void USBD_ODR_vResetState(void) { hODR = (UsbdOdrHandle){0}; }

static const uint8_t *puGetConfigBlock(uint16_t *puLength) {
  *puLength = sizeof cauConfigBlock;
  return cauConfigBlock;
}

const UsbdClass USBD_ODR = {
    .pfInit = eInit,
    .pfDeInit = eDeInit,
    .pfSetup = eSetup,
    .pfDataIn = eDataIn,
    .pfDataOut = eDataOut,
    .pfGetHSConfigDescriptor = puGetConfigBlock,
};
