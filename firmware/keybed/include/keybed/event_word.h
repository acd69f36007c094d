/*
 * The keybed event word: the unit that the keybed controller sends to the
 * coprocessor on its half-duplex UART (2,000,000 baud), four bytes, least
 * significant byte first:
 *
 *   byte 0     type: KEYBED_EVENT_KEY_DOWN, _KEY_UP, _KEY_PRESSURE, _HEARTBEAT
 *   byte 1     key index: 0..87 from the lowest key of an 88-key bed
 *              (0..127 in the test pattern, 0 in a heartbeat)
 *   bytes 2-3  value, unsigned 16 bits: the time between a key's two contacts
 *              in scan-timer counts for key down and key up (0xFFFF for 65,535
 *              counts or more), the compensated pressure for key pressure
 *              (falling as the key is pressed harder), the running count for
 *              a heartbeat.
 *
 * Written by the keybed firmware, read by the coprocessor firmware; both
 * include this header. Both processors are little-endian, so a word in memory
 * has its wire byte order.
 */
#ifndef KEYBED_EVENT_WORD_H
#define KEYBED_EVENT_WORD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The types are the MIDI status nibbles of note off, note on and polyphonic
 * key pressure. */
#define KEYBED_EVENT_KEY_UP 0x08u
#define KEYBED_EVENT_KEY_DOWN 0x09u
#define KEYBED_EVENT_KEY_PRESSURE 0x0Au
#define KEYBED_EVENT_HEARTBEAT 0xFEu

#define KEYBED_EVENT_WORD_BYTES 4u

static inline uint32_t KeybedEvent_uMake(uint8_t uType, uint8_t uKey, uint16_t uValue)
{
    return (uint32_t)uType | ((uint32_t)uKey << 8) | ((uint32_t)uValue << 16);
}

static inline uint8_t KeybedEvent_uType(uint32_t uWord) { return (uint8_t)(uWord & 0xFFu); }

static inline uint8_t KeybedEvent_uKey(uint32_t uWord) { return (uint8_t)((uWord >> 8) & 0xFFu); }

static inline uint16_t KeybedEvent_uValue(uint32_t uWord) { return (uint16_t)(uWord >> 16); }

/* The word from its four bytes in wire order. */
static inline uint32_t KeybedEvent_uFromBytes(const uint8_t auBytes[KEYBED_EVENT_WORD_BYTES])
{
    return (uint32_t)auBytes[0] | ((uint32_t)auBytes[1] << 8) | ((uint32_t)auBytes[2] << 16) |
           ((uint32_t)auBytes[3] << 24);
}

#ifdef __cplusplus
}
#endif

#endif
