/* The CDC ACM class driver of the serial console (interfaces 5 and 6): bytes
 * from the computer on 0x05, to it on 0x84; the communication interface's
 * requests are taken and ignored. */
#include "usb/usbd_cdc_if.h"
#include "usb/usbd_classes.h"

#define USBD_CDC_NOTIFY_ENDPOINT 0x85u
#define USBD_CDC_OUT_ENDPOINT 0x05u
#define USBD_CDC_IN_ENDPOINT 0x84u
#define USBD_CDC_BULK_SIZE 512u
#define USBD_CDC_NOTIFY_SIZE 8u
#define USBD_CDC_REQUEST_DATA_MAX 64u

static uint8_t auBufferRx[USBD_CDC_BULK_SIZE];
/* Data stages of class requests (line coding and the like). */
static uint8_t auRequestData[USBD_CDC_REQUEST_DATA_MAX];
static uint8_t uAltSetting;

static const uint8_t cauConfigBlock[75] = {
    0x09, 0x02, 75,   0x00, 0x02, 0x01, 0x00, 0x80, 0xF0, /* the class's own header */
    0x08, 0x0B, 0x05, 0x02, 0x02, 0x02, 0x01, 0x00,       /* association: interfaces 5-6 */
    0x09, 0x04, 0x05, 0x00, 0x01, 0x02, 0x02, 0x01, 0x0B, /* communication, ACM */
    0x05, 0x24, 0x00, 0x10, 0x01,                         /* header, CDC 1.10 */
    0x05, 0x24, 0x01, 0x00, 0x06,                         /* call management */
    0x04, 0x24, 0x02, 0x02,                               /* ACM */
    0x05, 0x24, 0x06, 0x05, 0x06,                         /* union */
    0x07, 0x05, 0x85, 0x03, 0x08, 0x00, 0x10,             /* interrupt IN 0x85 */
    0x09, 0x04, 0x06, 0x00, 0x02, 0x0A, 0x00, 0x00, 0x0C, /* data */
    0x07, 0x05, 0x05, 0x02, 0x00, 0x02, 0x00,             /* bulk OUT 0x05 */
    0x07, 0x05, 0x84, 0x02, 0x00, 0x02, 0x00,             /* bulk IN 0x84 */
};

static const uint8_t *puGetConfigBlock(uint16_t *puLength) {
  *puLength = sizeof cauConfigBlock;
  return cauConfigBlock;
}

static uint8_t eInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  if (USBD_eGetSpeed() != PORT_USB_SPEED_HIGH ||
      USBD_eOpenEndpoint(USBD_CDC_NOTIFY_ENDPOINT, PORT_USB_EP_TYPE_INTERRUPT, USBD_CDC_NOTIFY_SIZE) != USBD_OK ||
      USBD_eOpenEndpoint(USBD_CDC_OUT_ENDPOINT, PORT_USB_EP_TYPE_BULK, USBD_CDC_BULK_SIZE) != USBD_OK ||
      USBD_eOpenEndpoint(USBD_CDC_IN_ENDPOINT, PORT_USB_EP_TYPE_BULK, USBD_CDC_BULK_SIZE) != USBD_OK) {
    return USBD_FAIL;
  }
  uAltSetting = 0;
  CDC_Init_HS();
  return USBD_ePrepareReceive(USBD_CDC_OUT_ENDPOINT, auBufferRx, sizeof auBufferRx);
}

static uint8_t eDeInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  USBD_vCloseEndpoint(USBD_CDC_NOTIFY_ENDPOINT);
  USBD_vCloseEndpoint(USBD_CDC_OUT_ENDPOINT);
  USBD_vCloseEndpoint(USBD_CDC_IN_ENDPOINT);
  CDC_DeInit_HS();
  return USBD_OK;
}

static uint8_t eSetup(const UsbdSetupRequest *psRequest) {
  uint16_t uLength = psRequest->wLength < sizeof auRequestData ? psRequest->wLength : sizeof auRequestData;
  switch (psRequest->bmRequestType & USBD_REQ_TYPE_MASK) {
    case USBD_REQ_TYPE_CLASS:
      if (uLength == 0u) {
        return USBD_OK;
      }
      return (psRequest->bmRequestType & PORT_USB_EP_IN) != 0u ? USBD_eCtlSendData(auRequestData, uLength)
                                                                : USBD_eCtlPrepareRx(auRequestData, uLength);
    case USBD_REQ_TYPE_STANDARD:
      switch (psRequest->bRequest) {
        case USBD_REQ_GET_INTERFACE:
          return USBD_eCtlSendData(&uAltSetting, 1u);
        case USBD_REQ_SET_INTERFACE:
        case USBD_REQ_CLEAR_FEATURE:
          return USBD_OK;
        default:
          return USBD_FAIL;
      }
    default:
      return USBD_FAIL;
  }
}

static uint8_t eDataIn(uint8_t uEndpoint) {
  if (uEndpoint == (USBD_CDC_IN_ENDPOINT & 0x0Fu)) {
    CDC_TransmitCplt_HS();
  }
  return USBD_OK;
}

static uint8_t eDataOut(uint8_t uEndpoint) {
  CDC_Receive_HS(auBufferRx, USBD_uGetRxDataSize(uEndpoint));
  return USBD_ePrepareReceive(USBD_CDC_OUT_ENDPOINT, auBufferRx, sizeof auBufferRx);
}

const UsbdClass USBD_CDC = {
    .pfInit = eInit,
    .pfDeInit = eDeInit,
    .pfSetup = eSetup,
    .pfDataIn = eDataIn,
    .pfDataOut = eDataOut,
    .pfGetHSConfigDescriptor = puGetConfigBlock,
};
