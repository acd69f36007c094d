#ifndef SERIAL_NUMBER_H
#define SERIAL_NUMBER_H

#include <stdint.h>

/* Default handler of the persistent serial-number seed: with uSize 4 writes
 * the seed (the CRC-32 of the chip's unique id, little-endian) and returns 0;
 * otherwise logs and returns -1. */
int32_t iGetSerialNumber(uint8_t *puOut, uint32_t uSize);

#endif
