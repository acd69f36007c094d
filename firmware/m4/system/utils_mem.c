/*
 * Copies memory in the widest steps the addresses and the length permit, and finishes with single
 * bytes. With both addresses 8-byte aligned and far enough apart, 54 bytes go as six double words,
 * one word and two bytes. The returned end lets a caller continue writing there.
 */
#include "system/utils_mem.h"

#include <stdbool.h>
#include <string.h>

#define UTILS_MEM_DOUBLE_WORDS_MIN 52u

static bool bDoubleWordsAllowed(const uint8_t *puDestination, const uint8_t *puSource, uint32_t uLength) {
  uintptr_t uDestination = (uintptr_t)puDestination;
  uintptr_t uSource = (uintptr_t)puSource;
  uintptr_t uDistance = uDestination > uSource ? uDestination - uSource : uSource - uDestination;
  /* Joining the addresses with OR tests the low three bits of both at once: endings 0 and 4 give
     4, so double words are refused. */
  return uLength >= UTILS_MEM_DOUBLE_WORDS_MIN && ((uDestination | uSource) & 7u) == 0u && uDistance > 7u;
}

uint8_t *UTILS_MEM_vCopyFast(uint8_t *puDestination, const uint8_t *puSource, uint32_t uLength) {
  if (uLength < 4u) {
    for (uint32_t i = 0; i < uLength; i++) {
      *puDestination++ = *puSource++;
    }
    return puDestination;
  }
  /* Fixed-size memcpy calls compile to single word (or double-word) moves. */
  if (bDoubleWordsAllowed(puDestination, puSource, uLength)) {
    for (; uLength >= 8u; uLength -= 8u, puDestination += 8, puSource += 8) {
      memcpy(puDestination, puSource, 8u);
    }
  }
  for (; uLength >= 4u; uLength -= 4u, puDestination += 4, puSource += 4) {
    memcpy(puDestination, puSource, 4u);
  }
  for (; uLength > 0u; uLength--) {
    *puDestination++ = *puSource++;
  }
  return puDestination;
}
