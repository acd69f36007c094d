/* Little-endian fields of byte images. */
#ifndef BYTE_ORDER_H
#define BYTE_ORDER_H

#include <stdint.h>

/* Writing single bytes fixes the order whatever the processor's own, and lets pu be unaligned.
   0x12345678 is stored as 78 56 34 12. The caller provides room for all four bytes. */
static inline void ByteOrder_vPutU32(uint8_t *pu, uint32_t uValue) {
  pu[0] = (uint8_t)uValue;
  pu[1] = (uint8_t)(uValue >> 8);
  pu[2] = (uint8_t)(uValue >> 16);
  pu[3] = (uint8_t)(uValue >> 24);
}

static inline void ByteOrder_vPutU16(uint8_t *pu, uint16_t uValue) {
  pu[0] = (uint8_t)uValue;
  pu[1] = (uint8_t)(uValue >> 8);
}

static inline uint32_t ByteOrder_uGetU32(const uint8_t *pu) {
  return (uint32_t)pu[0] | ((uint32_t)pu[1] << 8) | ((uint32_t)pu[2] << 16) | ((uint32_t)pu[3] << 24);
}

/* Both bytes are promoted to int before the shift, so the high byte is not lost. */
static inline uint16_t ByteOrder_uGetU16(const uint8_t *pu) { return (uint16_t)(pu[0] | (pu[1] << 8)); }

#endif
