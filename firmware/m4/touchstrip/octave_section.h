/* The octave buttons (byte 1 of report 0x03: bit 1 Octave Down, bit 2
 * Octave Up) acting inside the firmware on the root key. */
#ifndef OCTAVE_SECTION_H
#define OCTAVE_SECTION_H

#include <stdint.h>

/* Both pressed: back to the default root key; else a press of Octave Up or
 * Down moves it. Releases do nothing. The octave LEDs are redrawn whenever
 * a button changed. */
void OctaveSection_vProcessInternal(const uint8_t *puReference, const uint8_t *puSnapshot);

#endif
