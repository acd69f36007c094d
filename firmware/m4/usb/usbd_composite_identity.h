/*
 * What the USB device descriptor takes from Linux and the persistent data:
 * the serial number (string 3) and bcdDevice. Both are set before the device
 * starts and do not change while it runs.
 */
#ifndef USBD_COMPOSITE_IDENTITY_H
#define USBD_COMPOSITE_IDENTITY_H

#include <stdint.h>

#include "system/firmware_version.h"

#define USBD_COMPOSITE_BCD_DEFAULT FIRMWARE_VERSION_WORD

typedef enum {
  USBD_COMPOSITE_BCD_NOT_RECEIVED = 0,
  USBD_COMPOSITE_BCD_REFUSED = 1,
  USBD_COMPOSITE_BCD_SET = 2,
} UsbdCompositeBcdState;

/* Serial and bcdDevice back to their defaults, state 0. */
void USBD_COMPOSITE_vResetIdentity(void);

/* Apply handler of the serial-number seed (4 bytes, little-endian): the
 * serial becomes its 8 upper-case hexadecimal digits. 0, or 3 for another
 * length (nothing changes). */
int32_t USBD_COMPOSITE_iSetUSBSerialNumber(uint8_t *puSeed, uint32_t uLength);
/* The serial number text (8 digits), empty until a seed was applied. */
const char *USBD_COMPOSITE_pcGetSerialNumber(void);

/* The version text from Linux, "major.minor" in hexadecimal and longer than
 * 4 bytes: bcdDevice becomes major << 8 | minor, state 2, result 0.
 * Otherwise state 1, bcdDevice unchanged, result 3. */
int32_t USBD_COMPOSITE_iSetBCDDevice(const char *pcText, uint32_t uLength);
UsbdCompositeBcdState USBD_COMPOSITE_eGetStateBCDDevice(void);
uint16_t USBD_COMPOSITE_uGetBCDDevice(void);

#endif
