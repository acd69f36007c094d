/* MIDI 1.0 bytes and USB-MIDI 1.0 event packets: the tables both converters use. */
#ifndef MIDI1_H
#define MIDI1_H

#include <stdint.h>

#define MIDI1_STATUS_FIRST 0x80u
#define MIDI1_SYSTEM_FIRST 0xF0u
#define MIDI1_SYSEX_START 0xF0u
#define MIDI1_SYSEX_END 0xF7u
#define MIDI1_REAL_TIME_FIRST 0xF8u

/* USB-MIDI 1.0 code index numbers used for SysEx. */
#define MIDI1_CIN_SYSEX_CONTINUES 0x4u
#define MIDI1_CIN_SYSEX_ENDS_1 0x5u /* 6 and 7: ends with 2 and 3 bytes */

/* MIDI bytes an event packet of a code index number carries (0: ignored). */
uint32_t MIDI1_uGetBytesOfCIN(uint32_t uCIN);
/* The code index number of a status byte: its high nibble for 80-EF, the
 * system table for F0-FF (0 for F4, F5, F9 and FD). */
uint32_t MIDI1_uGetCINOfStatus(uint8_t uStatus);
/* A message's length with its status byte, as the byte-stream parser counts
 * it: 3, 2 or 1; 0 for F0, F4, F5 and F7 (and real-time bytes). */
uint8_t MIDI1_uGetMessageLength(uint8_t uStatus);

#endif
