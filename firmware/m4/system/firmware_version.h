#ifndef FIRMWARE_VERSION_H
#define FIRMWARE_VERSION_H

#include <stdint.h>

#define FIRMWARE_VERSION_WORD 0x0341u

/* Points at the firmware version word; returns 0. */
int32_t iGetPtrFwVersion(const uint32_t **ppuVersion);

#endif
