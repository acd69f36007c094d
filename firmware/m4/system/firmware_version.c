/*
 * Hands out a pointer to one constant word, valid for the whole run.
 */
#include "system/firmware_version.h"

static const uint32_t cuFirmwareVersion = FIRMWARE_VERSION_WORD;

int32_t iGetPtrFwVersion(const uint32_t **ppuVersion) {
  *ppuVersion = &cuFirmwareVersion;
  return 0;
}
