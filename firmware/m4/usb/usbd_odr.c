/* The host-data class driver (interface 3): its descriptors and its setup
 * requests, the Microsoft OS extended properties among them. */

#include "usb/usbd_classes.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_composite_ids.h"

#define USBD_ODR_MS_PROPERTIES_INDEX 5u
#define USBD_ODR_MS_PROPERTIES_LENGTH 142u

static uint8_t uAltSetting;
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
  uAltSetting = 0;
  return USBD_OK;
}

static const uint8_t *puGetConfigBlock(uint16_t *puLength) {
  *puLength = sizeof cauConfigBlock;
  return cauConfigBlock;
}

const UsbdClass USBD_ODR = {
    .pfInit = eInit,
    .pfSetup = eSetup,
    .pfGetHSConfigDescriptor = puGetConfigBlock,
};
