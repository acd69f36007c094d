#ifndef UTILS_MEM_H
#define UTILS_MEM_H

#include <stdint.h>

/* Copies n bytes forwards and returns the end of the destination: below 4
 * bytes one at a time, otherwise in 32-bit words (two at a time when both
 * addresses are 8-byte aligned, the regions lie more than 7 bytes apart and
 * n is at least 52), then the last 1 to 3 bytes. */
uint8_t *UTILS_MEM_vCopyFast(uint8_t *puDestination, const uint8_t *puSource, uint32_t uLength);

#endif
