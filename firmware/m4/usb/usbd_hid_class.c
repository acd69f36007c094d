/* The custom HID class driver (interface 2): its descriptors, input reports
 * on interrupt IN 0x82, output reports from interrupt OUT 0x02, GET_REPORT
 * of the current reports. */
#include <stddef.h>

#include "hid/hid_in.h"
#include "hid/hid_report_descriptor.h"
#include "usb/usbd_classes.h"
#include "usb/usbd_custom_hid_if.h"

/* Class requests. */
#define USBD_HID_REQ_GET_REPORT 0x01u
#define USBD_HID_REQ_GET_IDLE 0x02u
#define USBD_HID_REQ_GET_PROTOCOL 0x03u
#define USBD_HID_REQ_SET_IDLE 0x0Au
#define USBD_HID_REQ_SET_PROTOCOL 0x0Bu
/* Descriptor types. */
#define USBD_HID_DESC_HID 0x21u
#define USBD_HID_DESC_REPORT 0x22u

#define USBD_HID_CONFIG_HID_DESC 18u /* where the HID descriptor starts in the block */

static const uint8_t cauConfigBlock[41] = {
    0x09, 0x02, 41,   0x00, 0x01, 0x01, 0x00, 0x80, 0xF0, /* the class's own header */
    0x09, 0x04, 0x02, 0x00, 0x02, 0x03, 0x00, 0x00, 0x08, /* interface 2, HID */
    0x09, 0x21, 0x11, 0x01, 0x00, 0x01, 0x22,             /* HID 1.11, one report descriptor */
    HID_REPORT_DESCRIPTOR_LENGTH & 0xFFu, HID_REPORT_DESCRIPTOR_LENGTH >> 8,
    0x07, 0x05, 0x82, 0x03, 0x40, 0x00, 0x01, /* interrupt IN 0x82 */
    0x07, 0x05, 0x02, 0x03, 0x40, 0x00, 0x01, /* interrupt OUT 0x02 */
};

static struct {
  uint8_t uAltSetting;
  uint8_t uIdle;
  uint8_t uProtocol;
} hHID;

static const uint8_t *puGetConfigBlock(uint16_t *puLength) {
  *puLength = sizeof cauConfigBlock;
  return cauConfigBlock;
}

static uint8_t eInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  if (USBD_eGetSpeed() != PORT_USB_SPEED_HIGH ||
      USBD_eOpenEndpoint(USBD_CUSTOM_HID_IN_ENDPOINT, PORT_USB_EP_TYPE_INTERRUPT, USBD_CUSTOM_HID_PACKET) !=
          USBD_OK ||
      USBD_eOpenEndpoint(USBD_CUSTOM_HID_OUT_ENDPOINT, PORT_USB_EP_TYPE_INTERRUPT, USBD_CUSTOM_HID_PACKET) !=
          USBD_OK) {
    return USBD_FAIL;
  }
  hHID.uAltSetting = 0;
  hHID.uIdle = 0;
  hHID.uProtocol = 1;
  CUSTOM_HID_Init_HS();
  return USBD_OK;
}

static uint8_t eDeInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  USBD_vCloseEndpoint(USBD_CUSTOM_HID_IN_ENDPOINT);
  USBD_vCloseEndpoint(USBD_CUSTOM_HID_OUT_ENDPOINT);
  CUSTOM_HID_DeInit_HS();
  return USBD_OK;
}

static uint16_t uClamp(uint32_t uLength, uint16_t uAsked) { return uLength < uAsked ? (uint16_t)uLength : uAsked; }

static uint8_t eClassRequest(const UsbdSetupRequest *psRequest) {
  switch (psRequest->bRequest) {
    case USBD_HID_REQ_GET_REPORT: {
      uint8_t *puReport = NULL;
      uint32_t uLength = 0;
      if (HID_In_iGetReportPtr(psRequest->wValue & 0xFFu, &puReport, &uLength) != 0) {
        return USBD_FAIL;
      }
      return USBD_eCtlSendData(puReport, uClamp(uLength, psRequest->wLength));
    }
    case USBD_HID_REQ_SET_IDLE:
      hHID.uIdle = (uint8_t)(psRequest->wValue >> 8);
      return USBD_OK;
    case USBD_HID_REQ_GET_IDLE:
      return USBD_eCtlSendData(&hHID.uIdle, 1u);
    case USBD_HID_REQ_SET_PROTOCOL:
      hHID.uProtocol = (uint8_t)psRequest->wValue;
      return USBD_OK;
    case USBD_HID_REQ_GET_PROTOCOL:
      return USBD_eCtlSendData(&hHID.uProtocol, 1u);
    default:
      return USBD_FAIL;
  }
}

static uint8_t eStandardRequest(const UsbdSetupRequest *psRequest) {
  switch (psRequest->bRequest) {
    case USBD_REQ_GET_DESCRIPTOR:
      if (psRequest->wValue >> 8 == USBD_HID_DESC_REPORT) {
        uint32_t uLength = 0;
        const uint8_t *puDescriptor = HID_puGetReportDescriptor(&uLength);
        return USBD_eCtlSendData(puDescriptor, uClamp(uLength, psRequest->wLength));
      }
      if (psRequest->wValue >> 8 == USBD_HID_DESC_HID) {
        return USBD_eCtlSendData(&cauConfigBlock[USBD_HID_CONFIG_HID_DESC],
                                 uClamp(cauConfigBlock[USBD_HID_CONFIG_HID_DESC], psRequest->wLength));
      }
      return USBD_FAIL;
    case USBD_REQ_GET_INTERFACE:
      return USBD_eCtlSendData(&hHID.uAltSetting, 1u);
    case USBD_REQ_SET_INTERFACE:
      return psRequest->wValue == 0u ? USBD_OK : USBD_FAIL;
    case USBD_REQ_CLEAR_FEATURE:
      return USBD_OK;
    default:
      return USBD_FAIL;
  }
}

static uint8_t eSetup(const UsbdSetupRequest *psRequest) {
  switch (psRequest->bmRequestType & USBD_REQ_TYPE_MASK) {
    case USBD_REQ_TYPE_CLASS:
      return eClassRequest(psRequest);
    case USBD_REQ_TYPE_STANDARD:
      return eStandardRequest(psRequest);
    default:
      return USBD_FAIL;
  }
}

static uint8_t eDataIn(uint8_t uEndpoint) {
  if (uEndpoint == (USBD_CUSTOM_HID_IN_ENDPOINT & 0x0Fu)) {
    CUSTOM_HID_InComplete_HS();
  }
  return USBD_OK;
}

static uint8_t eDataOut(uint8_t uEndpoint) {
  CUSTOM_HID_Receive_HS(USBD_uGetRxDataSize(uEndpoint));
  return USBD_OK;
}

const UsbdClass USBD_CUSTOM_HID = {
    .pfInit = eInit,
    .pfDeInit = eDeInit,
    .pfSetup = eSetup,
    .pfDataIn = eDataIn,
    .pfDataOut = eDataOut,
    .pfGetHSConfigDescriptor = puGetConfigBlock,
};
