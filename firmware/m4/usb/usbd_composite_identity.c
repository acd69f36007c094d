#include "usb/usbd_composite_identity.h"

#include <stdbool.h>

#include "system/byte_order.h"

#define USBD_COMPOSITE_SERIAL_DIGITS 8u
#define USBD_COMPOSITE_REFUSED 3

static char acSerialNumber[USBD_COMPOSITE_SERIAL_DIGITS + 1u];
static uint16_t uBCDDevice = USBD_COMPOSITE_BCD_DEFAULT;
static UsbdCompositeBcdState eStateBCDDevice;

void USBD_COMPOSITE_vResetIdentity(void) {
  acSerialNumber[0] = '\0';
  uBCDDevice = USBD_COMPOSITE_BCD_DEFAULT;
  eStateBCDDevice = USBD_COMPOSITE_BCD_NOT_RECEIVED;
}

int32_t USBD_COMPOSITE_iSetUSBSerialNumber(uint8_t *puSeed, uint32_t uLength) {
  if (uLength != 4u) {
    return USBD_COMPOSITE_REFUSED;
  }
  static const char acDigits[] = "0123456789ABCDEF";
  uint32_t uSeed = ByteOrder_uGetU32(puSeed);
  for (uint32_t i = 0; i < USBD_COMPOSITE_SERIAL_DIGITS; i++) {
    acSerialNumber[i] = acDigits[(uSeed >> (28u - 4u * i)) & 0xFu];
  }
  acSerialNumber[USBD_COMPOSITE_SERIAL_DIGITS] = '\0';
  return 0;
}

const char *USBD_COMPOSITE_pcGetSerialNumber(void) { return acSerialNumber; }

/* Reads hexadecimal digits at *puPosition (at least one, value at most
 * 0xFF); advances the position. */
static bool bReadHexByte(const char *pcText, uint32_t uLength, uint32_t *puPosition, uint8_t *puValue) {
  uint32_t uValue = 0;
  uint32_t uStart = *puPosition;
  for (; *puPosition < uLength; (*puPosition)++) {
    char c = pcText[*puPosition];
    uint32_t uDigit;
    if (c >= '0' && c <= '9') {
      uDigit = (uint32_t)(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      uDigit = (uint32_t)(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      uDigit = (uint32_t)(c - 'A' + 10);
    } else {
      break;
    }
    uValue = uValue * 16u + uDigit;
    if (uValue > 0xFFu) {
      return false;
    }
  }
  *puValue = (uint8_t)uValue;
  return *puPosition > uStart;
}

int32_t USBD_COMPOSITE_iSetBCDDevice(const char *pcText, uint32_t uLength) {
  uint32_t uPosition = 0;
  uint8_t uMajor = 0;
  uint8_t uMinor = 0;
  bool bAccepted = uLength > 4u && bReadHexByte(pcText, uLength, &uPosition, &uMajor) && uPosition < uLength &&
                   pcText[uPosition++] == '.' && bReadHexByte(pcText, uLength, &uPosition, &uMinor);
  if (!bAccepted) {
    eStateBCDDevice = USBD_COMPOSITE_BCD_REFUSED;
    return USBD_COMPOSITE_REFUSED;
  }
  uBCDDevice = (uint16_t)((uMajor << 8) | uMinor);
  eStateBCDDevice = USBD_COMPOSITE_BCD_SET;
  return 0;
}

UsbdCompositeBcdState USBD_COMPOSITE_eGetStateBCDDevice(void) { return eStateBCDDevice; }

uint16_t USBD_COMPOSITE_uGetBCDDevice(void) { return uBCDDevice; }
