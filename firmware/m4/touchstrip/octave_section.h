/* The octave buttons acting inside the firmware on the root key: byte 1 of
 * report 0x03 (bit 1 Octave Down, bit 2 Octave Up), on the K32 byte 4 of
 * report 0x01 (bit 3 Octave Up, bit 5 Octave Down). */
#ifndef OCTAVE_SECTION_H
#define OCTAVE_SECTION_H

#include <stdint.h>

/* Both pressed: back to the default root key; else a press of Octave Up or
 * Down moves it. Releases do nothing. The octave LEDs are redrawn whenever
 * a button changed. */
void OctaveSection_vProcessInternal(const uint8_t *puReference, const uint8_t *puSnapshot);
/* The same for the buttons' byte before and now, with their bits. */
void OctaveSection_vProcessButtons(uint8_t uBefore, uint8_t uNow, uint8_t uUpBit, uint8_t uDownBit);

#endif
