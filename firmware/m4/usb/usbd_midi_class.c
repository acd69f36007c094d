/* The USB MIDI function's class driver (interfaces 0 and 1): its
 * descriptors by operating mode, bulk IN 0x81 and OUT 0x01, the alternate
 * setting and the group terminal blocks. */
#include <stdbool.h>

#include "usb/usbd_classes.h"
#include "usb/usbd_midi.h"

#define USBD_MIDI_BLOCK_MIDI1 169u
#define USBD_MIDI_BLOCK_MIDI2 213u

/* Alternate setting 1 is the last 44 bytes; without the MIDI 2.0 mode the
 * block ends before them. */
static const uint8_t cauConfigBlock[USBD_MIDI_BLOCK_MIDI2] = {
    0x09, 0x02, 0xD5, 0x00, 0x02, 0x01, 0x00, 0x80, 0xF0, /* the class's own header */
    0x08, 0x0B, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00,       /* association: interfaces 0-1 */
    0x09, 0x04, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x06, /* audio control */
    0x09, 0x24, 0x01, 0x00, 0x01, 0x09, 0x00, 0x01, 0x01, /* header, streaming interface 1 */
    0x09, 0x04, 0x01, 0x00, 0x02, 0x01, 0x03, 0x00, 0x07, /* MIDI streaming, alternate 0 */
    0x07, 0x24, 0x01, 0x00, 0x01, 0x7D, 0x00,             /* MIDI 1.0 header */
    0x06, 0x24, 0x02, 0x01, 0x28, 0x0D,                   /* IN jacks, embedded */
    0x06, 0x24, 0x02, 0x01, 0x2A, 0x0F,                   /**/
    0x06, 0x24, 0x02, 0x01, 0x2C, 0x0E,                   /**/
    0x06, 0x24, 0x02, 0x02, 0x29, 0x0D,                   /* IN jacks, external */
    0x06, 0x24, 0x02, 0x02, 0x2B, 0x0F,                   /**/
    0x06, 0x24, 0x02, 0x02, 0x2D, 0x0E,                   /**/
    0x09, 0x24, 0x03, 0x01, 0x32, 0x01, 0x29, 0x01, 0x0D, /* OUT jacks, embedded */
    0x09, 0x24, 0x03, 0x01, 0x34, 0x01, 0x2B, 0x01, 0x0F, /**/
    0x09, 0x24, 0x03, 0x01, 0x36, 0x01, 0x2D, 0x01, 0x0E, /**/
    0x09, 0x24, 0x03, 0x02, 0x33, 0x01, 0x28, 0x01, 0x0D, /* OUT jacks, external */
    0x09, 0x24, 0x03, 0x02, 0x35, 0x01, 0x2A, 0x01, 0x0F, /**/
    0x09, 0x24, 0x03, 0x02, 0x37, 0x01, 0x2C, 0x01, 0x0E, /**/
    0x07, 0x05, 0x81, 0x02, 0x00, 0x02, 0x00,             /* bulk IN 0x81 */
    0x07, 0x25, 0x01, 0x03, 0x32, 0x34, 0x36,             /* cables 0-2 */
    0x07, 0x05, 0x01, 0x02, 0x00, 0x02, 0x00,             /* bulk OUT 0x01 */
    0x07, 0x25, 0x01, 0x03, 0x28, 0x2A, 0x2C,             /* cables 0-2 */
    0x09, 0x04, 0x01, 0x01, 0x02, 0x01, 0x03, 0x00, 0x07, /* MIDI streaming, alternate 1 */
    0x07, 0x24, 0x01, 0x00, 0x02, 0x07, 0x00,             /* MIDI 2.0 header */
    0x07, 0x05, 0x81, 0x02, 0x00, 0x02, 0x00,             /* bulk IN 0x81 */
    0x07, 0x25, 0x02, 0x03, 0x01, 0x02, 0x03,             /* group terminal blocks 1, 2, 3 */
    0x07, 0x05, 0x01, 0x02, 0x00, 0x02, 0x00,             /* bulk OUT 0x01 */
    0x07, 0x25, 0x02, 0x03, 0x01, 0x02, 0x04,             /* group terminal blocks 1, 2, 4 */
};

/* Read with GET_DESCRIPTOR type 0x26, alternate setting 1. */
static const uint8_t USBD_MIDI_auGroupTerminalBlocksDesc[57] = {
    0x05, 0x26, 0x01, 0x39, 0x00,                                           /* header */
    0x0D, 0x26, 0x02, 0x01, 0x00, 0x00, 0x01, 0x0D, 0x01, 0x00, 0x00, 0x00, 0x00, /* Main */
    0x0D, 0x26, 0x02, 0x02, 0x00, 0x01, 0x01, 0x0F, 0x01, 0x00, 0x00, 0x00, 0x00, /* DAW */
    0x0D, 0x26, 0x02, 0x03, 0x02, 0x02, 0x01, 0x0E, 0x01, 0x00, 0x00, 0x01, 0x00, /* DIN in */
    0x0D, 0x26, 0x02, 0x04, 0x01, 0x03, 0x01, 0x0E, 0x01, 0x01, 0x00, 0x00, 0x00, /* DIN out */
};
#define USBD_MIDI_GROUP_TERMINAL_BLOCKS 0x2601u

static uint8_t uAltSettingReply;

static const uint8_t *puGetConfigBlock(uint16_t *puLength) {
  *puLength = USBD_MIDI_uGetOpMode() == USBD_MIDI_OP_MODE_MIDI2 ? USBD_MIDI_BLOCK_MIDI2 : USBD_MIDI_BLOCK_MIDI1;
  return cauConfigBlock;
}

static uint8_t eInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  if (USBD_eGetSpeed() != PORT_USB_SPEED_HIGH ||
      USBD_eOpenEndpoint(USBD_MIDI_IN_ENDPOINT, PORT_USB_EP_TYPE_BULK, USBD_MIDI_BULK_SIZE) != USBD_OK ||
      USBD_eOpenEndpoint(USBD_MIDI_OUT_ENDPOINT, PORT_USB_EP_TYPE_BULK, USBD_MIDI_BULK_SIZE) != USBD_OK) {
    return USBD_FAIL;
  }
  MIDI_Init_HS();
  return USBD_OK;
}

static uint8_t eDeInit(uint8_t uConfiguration) {
  (void)uConfiguration;
  USBD_vCloseEndpoint(USBD_MIDI_IN_ENDPOINT);
  USBD_vCloseEndpoint(USBD_MIDI_OUT_ENDPOINT);
  MIDI_DeInit_HS();
  return USBD_OK;
}

static uint8_t eSetInterface(uint16_t uAltSetting) {
  if (uAltSetting > 1u || (uAltSetting == 1u && USBD_MIDI_uGetOpMode() != USBD_MIDI_OP_MODE_MIDI2)) {
    return USBD_FAIL;
  }
  USBD_MIDI_vSetAltSetting((uint8_t)uAltSetting);
  MIDI_Flush_HS();
  return USBD_OK;
}

static uint8_t eSetup(const UsbdSetupRequest *psRequest) {
  if ((psRequest->bmRequestType & USBD_REQ_TYPE_MASK) != USBD_REQ_TYPE_STANDARD) {
    return USBD_FAIL;
  }
  bool bConfigured = USBD_uGetDeviceState() == USBD_STATE_CONFIGURED;
  switch (psRequest->bRequest) {
    case USBD_REQ_GET_DESCRIPTOR:
      if (psRequest->wValue != USBD_MIDI_GROUP_TERMINAL_BLOCKS) {
        return USBD_FAIL;
      }
      return USBD_eCtlSendData(USBD_MIDI_auGroupTerminalBlocksDesc,
                               psRequest->wLength < sizeof USBD_MIDI_auGroupTerminalBlocksDesc
                                   ? psRequest->wLength
                                   : (uint16_t)sizeof USBD_MIDI_auGroupTerminalBlocksDesc);
    case USBD_REQ_CLEAR_FEATURE:
      return USBD_OK;
    case USBD_REQ_GET_INTERFACE:
      if (!bConfigured) {
        return USBD_FAIL;
      }
      uAltSettingReply = USBD_MIDI_GetAltSetting();
      return USBD_eCtlSendData(&uAltSettingReply, 1u);
    case USBD_REQ_SET_INTERFACE:
      return bConfigured ? eSetInterface(psRequest->wValue) : USBD_FAIL;
    default:
      return USBD_FAIL;
  }
}

static uint8_t eDataIn(uint8_t uEndpoint) {
  if (uEndpoint == (USBD_MIDI_IN_ENDPOINT & 0x0Fu)) {
    MIDI_TransmitCplt_HS();
  }
  return USBD_OK;
}

static uint8_t eDataOut(uint8_t uEndpoint) {
  return MIDI_Receive_HS(USBD_uGetRxDataSize(uEndpoint));
}

const UsbdClass USBD_MIDI = {
    .pfInit = eInit,
    .pfDeInit = eDeInit,
    .pfSetup = eSetup,
    .pfDataIn = eDataIn,
    .pfDataOut = eDataOut,
    .pfGetHSConfigDescriptor = puGetConfigBlock,
};
