/*
 * Universal MIDI Packets, the only form MIDI takes inside the firmware: one
 * to four 32-bit words, the message type in bits 28-31 of the first word and
 * the group in bits 24-27. Groups: 0 main, 1 DAW, 2 DIN input, 3 DIN output,
 * 4 control messages sent to Linux.
 */
#ifndef UMP_H
#define UMP_H

#include <stdint.h>

#define UMP_WORDS_MAX 4u

#define UMP_TYPE_SYSTEM 0x1u
#define UMP_TYPE_MIDI1_CHANNEL_VOICE 0x2u
#define UMP_TYPE_SYSEX7 0x3u

#define UMP_GROUP_MAIN 0u
#define UMP_GROUP_DAW 1u
#define UMP_GROUP_DIN_IN 2u
#define UMP_GROUP_DIN_OUT 3u
#define UMP_GROUP_CONTROL_TO_LINUX 4u

typedef struct {
  uint32_t auWords[UMP_WORDS_MAX];
} Ump;

static inline uint32_t UMP_uGetMessageType(uint32_t uWord0) { return uWord0 >> 28; }

static inline uint32_t UMP_uGetGroup(uint32_t uWord0) { return (uWord0 >> 24) & 0xFu; }

static inline uint32_t UMP_uSetGroup(uint32_t uWord0, uint32_t uGroup) {
  return (uWord0 & ~0x0F000000u) | ((uGroup & 0xFu) << 24);
}

/* Words of a packet by its message type: types 0, 1, 2, 6, 7: 1; 3, 4, 8,
 * 9, 10: 2; 11, 12: 3; 5, 13, 14, 15: 4. */
uint32_t UMP_uGetWordCount(uint32_t uWord0);

#endif
