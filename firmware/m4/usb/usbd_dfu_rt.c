/* The DFU runtime interface (4): a host's DFU_DETACH asks the main state
 * machine to have Linux reboot into DFU mode. */
#include "main/main_fsm.h"
#include "scheduler/scheduler_core.h"
#include "usb/usbd_classes.h"

#define USBD_DFU_INTERFACE 4u
#define USBD_DFU_REQ_DETACH 0u

static uint8_t uAltSetting;
static uint8_t auReply[1];

static const uint8_t cauConfigBlock[27] = {
    0x09, 0x02, 27,   0x00, 0x01, 0x01, 0x00, 0x80, 0xF0,                         /* the class's own header */
    0x09, 0x04, 0x04, 0x00, 0x00, 0xFE, 0x01, 0x01, 0x0A,                         /* interface 4, runtime */
    0x09, 0x21, 0x0F, 0x00, 0x00, 0x00, 0x10, 0x10, 0x01,                         /* DFU functional */
};

static uint8_t eInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  uAltSetting = 0;
  return USBD_OK;
}

static uint8_t eDetach(void) {
  return Sch_ePostEvent(MAIN_FSM_PRIORITY, MAIN_SIGNAL_USB_DFU_DETACH, 0) == SCH_OK ? USBD_OK : USBD_FAIL;
}

static uint8_t eSetup(const UsbdSetupRequest *psRequest) {
  switch (psRequest->bmRequestType & USBD_REQ_TYPE_MASK) {
    case USBD_REQ_TYPE_STANDARD:
      switch (psRequest->bRequest) {
        case USBD_REQ_GET_INTERFACE:
          auReply[0] = uAltSetting;
          return USBD_eCtlSendData(auReply, 1u);
        case USBD_REQ_SET_INTERFACE:
          uAltSetting = (uint8_t)psRequest->wValue;
          return USBD_OK;
        case USBD_REQ_CLEAR_FEATURE:
          return USBD_OK;
        default:
          return USBD_FAIL;
      }
    case USBD_REQ_TYPE_CLASS:
      /* The detach time-out in wValue is not looked at. */
      return psRequest->bRequest == USBD_DFU_REQ_DETACH ? eDetach() : USBD_FAIL;
    default:
      return USBD_FAIL;
  }
}

static const uint8_t *puGetConfigBlock(uint16_t *puLength) {
  *puLength = sizeof cauConfigBlock;
  return cauConfigBlock;
}

const UsbdClass USBD_DFU_RT = {
    .pfInit = eInit,
    .pfSetup = eSetup,
    .pfGetHSConfigDescriptor = puGetConfigBlock,
};
