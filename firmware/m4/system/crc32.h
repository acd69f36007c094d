#ifndef CRC32_H
#define CRC32_H

#include <stdint.h>

/* The standard (zlib) CRC-32 of a byte string, for the sides of the port
 * that have no CRC unit. */
uint32_t Crc32_uCompute(const uint8_t *puData, uint32_t uLength);

#endif
