/*
 * Answers length and code index questions about MIDI 1.0 status bytes from small constant tables.
 */
#include "midi/midi1.h"

static const uint8_t cauBytesOfCIN[16] = {0, 0, 2, 3, 3, 1, 2, 3, 3, 3, 3, 3, 2, 2, 3, 1};
/* Indexed by the low nibble: F2 gives 3, F8 gives 15. */
static const uint8_t cauCINOfSystem[16] = {4, 2, 3, 2, 0, 0, 5, 5, 15, 0, 15, 15, 15, 0, 15, 15};
static const uint8_t cauLengthOfChannel[8] = {3, 3, 3, 3, 2, 2, 3, 0};
static const uint8_t cauLengthOfSystemCommon[8] = {0, 2, 3, 2, 0, 0, 1, 0};

uint32_t MIDI1_uGetBytesOfCIN(uint32_t uCIN) { return cauBytesOfCIN[uCIN & 0xFu]; }

uint32_t MIDI1_uGetCINOfStatus(uint8_t uStatus) {
  return uStatus >= MIDI1_SYSTEM_FIRST ? cauCINOfSystem[uStatus & 0xFu] : (uint32_t)(uStatus >> 4);
}

uint8_t MIDI1_uGetMessageLength(uint8_t uStatus) {
  if (uStatus < MIDI1_STATUS_FIRST) {
    return 0;
  }
  if (uStatus < MIDI1_SYSTEM_FIRST) {
    /* Dropping the top bit gives the index: C5 becomes 4, a length of 2. */
    return cauLengthOfChannel[(uStatus >> 4) & 7u];
  }
  return uStatus < MIDI1_REAL_TIME_FIRST ? cauLengthOfSystemCommon[uStatus & 7u] : 0u;
}
