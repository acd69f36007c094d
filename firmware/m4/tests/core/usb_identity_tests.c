/* Serial number text and bcdDevice from what Linux sends. */
#include <string.h>

#include "tests/core/core_test.h"
#include "usb/usbd_composite_identity.h"

/* Checks the USB serial number, made from four seed bytes, and bcdDevice, parsed from a version
   text. Setters store their result in the identity module and the getters read it back. The module
   also keeps whether a version has arrived, was set or was refused, so it is reset before each
   version text. */
static void testSerialNumberIsTheSeedInUpperCaseHex(void) {
  uint8_t auSeed[4] = {0xEF, 0xBE, 0xAD, 0x0B}; /* 0x0BADBEEF, little-endian */
  CORE_CHECK_EQ(USBD_COMPOSITE_iSetUSBSerialNumber(auSeed, 4), 0);
  CORE_CHECK(strcmp(USBD_COMPOSITE_pcGetSerialNumber(), "0BADBEEF") == 0);
}

static void testBcdDeviceFromVersionText(void) {
  /* The digits are read as hex on both sides of the point, one byte each: "1a.2b" gives 0x1A2B. A
     refused text leaves 0x0341 to be read. */
  static const struct {
    const char *pcText;
    int32_t iResult;
    uint16_t uBcd;
  } casCases[] = {
      {"2.07 ", 0, 0x0207},
      {"1a.2b", 0, 0x1A2B},
      {"2.07", 3, 0x0341},  /* not longer than 4 bytes */
      {"x2.07", 3, 0x0341},
      {"12345", 3, 0x0341}, /* no point */
      {"100.1", 3, 0x0341}, /* more than a byte */
  };
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casCases); i++) {
    USBD_COMPOSITE_vResetIdentity();
    CORE_CHECK_EQ(USBD_COMPOSITE_eGetStateBCDDevice(), USBD_COMPOSITE_BCD_NOT_RECEIVED);
    int32_t iResult = USBD_COMPOSITE_iSetBCDDevice(casCases[i].pcText, (uint32_t)strlen(casCases[i].pcText));
    CORE_CHECK_EQ(iResult, casCases[i].iResult);
    CORE_CHECK_EQ(USBD_COMPOSITE_uGetBCDDevice(), casCases[i].uBcd);
    CORE_CHECK_EQ(USBD_COMPOSITE_eGetStateBCDDevice(),
                  iResult == 0 ? USBD_COMPOSITE_BCD_SET : USBD_COMPOSITE_BCD_REFUSED);
  }
}

static const CoreTestCase casCases[] = {
    {"SerialNumberIsTheSeedInUpperCaseHex", testSerialNumberIsTheSeedInUpperCaseHex},
    {"BcdDeviceFromVersionText", testBcdDeviceFromVersionText},
};

const CoreTestSuite csUsbIdentityTests = {"UsbIdentity", casCases, CORE_TEST_COUNT(casCases)};
