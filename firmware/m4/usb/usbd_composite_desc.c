/* The device's own descriptors: device, qualifier, the full-speed
 * configuration, and the strings. */
#include <stddef.h>
#include <string.h>

#include "config/m4_model.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_composite_identity.h"
#include "usb/usbd_composite_ids.h"

#define USBD_STRING_BUFFER 64u
#define USBD_LANGUAGE_ID 0x0409u

static uint8_t USBD_COMPOSITE_auDescriptorDevice[18] = {
    18,   1,    0x00, 0x02, 0xEF, 0x02, 0x01, 64, USBD_COMPOSITE_VENDOR_ID & 0xFFu, USBD_COMPOSITE_VENDOR_ID >> 8,
    USBD_COMPOSITE_PRODUCT_ID & 0xFFu, USBD_COMPOSITE_PRODUCT_ID >> 8,
    0,    0, /* bcdDevice, patched */
    1,    2,    3,    1,
};

static const uint8_t cauDeviceQualifier[10] = {0x0A, 0x06, 0x00, 0x02, 0xEF, 0x02, 0x01, 64, 1, 0};

/* At full speed the host gets one empty interface: the device works at high
 * speed only. */
static const uint8_t USBD_COMPOSITE_CfgDescOther[18] = {
    0x09, 0x02, 0x12, 0x00, 0x01, 0x00, 0x00, 0x80, 0xF0, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

static const uint8_t cauMSOSString[18] = {
    18, 3, 'M', 0, 'S', 0, 'F', 0, 'T', 0, '1', 0, '0', 0, '0', 0, USBD_COMPOSITE_VENDOR_CODE, 0,
};

static const uint8_t USBD_COMPOSITE_MSExtendedCompatIDDescriptor[40] = {
    40, 0, 0, 0, 0x00, 0x01, USBD_COMPOSITE_MS_COMPAT_ID_INDEX, 0, 1, 0, 0, 0, 0, 0, 0, 0,
    3,  1, 'W', 'I', 'N', 'U', 'S', 'B', 0, 0, /* compatible id */
    0,  0, 0, 0, 0, 0, 0, 0,                   /* sub-compatible id */
    0,  0, 0, 0, 0, 0,
};

static uint8_t auString[USBD_STRING_BUFFER];

static uint32_t uAppendUtf16(uint32_t uLength, const char *pcText) {
  for (const char *pc = pcText; *pc != '\0' && uLength + 2u <= sizeof auString; pc++) {
    auString[uLength++] = (uint8_t)*pc;
    auString[uLength++] = 0;
  }
  return uLength;
}

/* The two ASCII texts one after the other as a string descriptor (UTF-16LE),
 * in the one buffer. */
static const uint8_t *puMakeString(const char *pcFirst, const char *pcSecond, uint16_t *puLength) {
  uint32_t uLength = uAppendUtf16(uAppendUtf16(2u, pcFirst), pcSecond);
  auString[0] = (uint8_t)uLength;
  auString[1] = USBD_DESC_STRING;
  *puLength = (uint16_t)uLength;
  return auString;
}

static const uint8_t *puDevice(uint16_t *puLength) {
  uint16_t uBcd = USBD_COMPOSITE_uGetBCDDevice();
  USBD_COMPOSITE_auDescriptorDevice[12] = (uint8_t)uBcd;
  USBD_COMPOSITE_auDescriptorDevice[13] = (uint8_t)(uBcd >> 8);
  *puLength = sizeof USBD_COMPOSITE_auDescriptorDevice;
  return USBD_COMPOSITE_auDescriptorDevice;
}

static const uint8_t *puLanguage(uint16_t *puLength) {
  static const uint8_t cauLanguage[4] = {4, USBD_DESC_STRING, USBD_LANGUAGE_ID & 0xFFu, USBD_LANGUAGE_ID >> 8};
  *puLength = sizeof cauLanguage;
  return cauLanguage;
}

static const uint8_t *puManufacturer(uint16_t *puLength) { return puMakeString("", "Varquist", puLength); }

static const uint8_t *puProduct(uint16_t *puLength) { return puMakeString("", USBD_COMPOSITE_PRODUCT, puLength); }

static const uint8_t *puSerial(uint16_t *puLength) {
  const char *pcSerial = USBD_COMPOSITE_pcGetSerialNumber();
  return puMakeString("", pcSerial[0] != '\0' ? pcSerial : "XXXXXXXX", puLength);
}

const UsbdDescriptors USBD_COMPOSITE_Descriptors = {
    .pfDevice = puDevice,
    .pfLanguage = puLanguage,
    .pfManufacturer = puManufacturer,
    .pfProduct = puProduct,
    .pfSerial = puSerial,
};

/* Strings of the interfaces and MIDI jacks: the product name and a word. */
static const char *const capcInterfaceWords[] = {
    [6] = "", [7] = " MIDI", [8] = " HID", [9] = " ODR", [10] = " DFU", [11] = " Console CMD", [12] = " Console Data",
    [13] = " Main", [14] = " Ext", [15] = " DAW",
};

#define USBD_STRING_MS_OS 0xEEu

const uint8_t *USBD_COMPOSITE_puGetUserString(uint8_t uIndex, uint16_t *puLength) {
  if (uIndex == USBD_STRING_MS_OS) {
    *puLength = sizeof cauMSOSString;
    return cauMSOSString;
  }
  if (uIndex >= sizeof capcInterfaceWords / sizeof capcInterfaceWords[0] || capcInterfaceWords[uIndex] == NULL) {
    *puLength = 0;
    return NULL;
  }
  return puMakeString(USBD_COMPOSITE_PRODUCT, capcInterfaceWords[uIndex], puLength);
}

const uint8_t *USBD_COMPOSITE_puGetDeviceQualifier(uint16_t *puLength) {
  *puLength = sizeof cauDeviceQualifier;
  return cauDeviceQualifier;
}

const uint8_t *USBD_COMPOSITE_puGetConfigOther(uint16_t *puLength) {
  *puLength = sizeof USBD_COMPOSITE_CfgDescOther;
  return USBD_COMPOSITE_CfgDescOther;
}

uint8_t USBD_COMPOSITE_uGetMSOSDescriptorVendorCode(void) { return cauMSOSString[16]; }

const uint8_t *USBD_COMPOSITE_GetMSOSDescriptor(uint16_t uIndex, uint16_t uValue, uint16_t *puLength) {
  (void)uValue;
  if (uIndex != USBD_COMPOSITE_MS_COMPAT_ID_INDEX) {
    *puLength = 0;
    return NULL;
  }
  *puLength = sizeof USBD_COMPOSITE_MSExtendedCompatIDDescriptor;
  return USBD_COMPOSITE_MSExtendedCompatIDDescriptor;
}
