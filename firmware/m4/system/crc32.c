/*
 * Computes the CRC one bit at a time, without a lookup table; empty input gives 0.
 */
#include "system/crc32.h"

uint32_t Crc32_uCompute(const uint8_t *puData, uint32_t uLength) {
  uint32_t uCrc = 0xFFFFFFFFu;
  for (uint32_t i = 0; i < uLength; i++) {
    uCrc ^= puData[i];
    for (uint32_t uBit = 0; uBit < 8u; uBit++) {
      /* 0 - 1 is all ones and 0 - 0 is zero, so the polynomial is applied only when the low bit
         was set. */
      uCrc = (uCrc >> 1) ^ (0xEDB88320u & (0u - (uCrc & 1u)));
    }
  }
  return ~uCrc;
}
