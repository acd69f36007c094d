/*
 * Turns two snapshots of the buttons' byte into at most one root-key change, by comparing the byte
 * before and now, then redraws the LEDs.
 */
#include "touchstrip/octave_section.h"

#include "midi_embedded/midi_embedded_keys.h"

#define OCTAVE_SECTION_BYTE 1u
#define OCTAVE_SECTION_DOWN_BIT 0x02u
#define OCTAVE_SECTION_UP_BIT 0x04u

void OctaveSection_vProcessButtons(uint8_t uBefore, uint8_t uNow, uint8_t uUpBit, uint8_t uDownBit) {
  uint8_t uChanged = uNow ^ uBefore;
  if ((uChanged & (uDownBit | uUpBit)) == 0u) {
    return;
  }
  /* Tested on levels before the single presses, so pressing Up while Down is held (0x02 to 0x06)
     resets instead of moving up. */
  if ((uNow & uDownBit) != 0u && (uNow & uUpBit) != 0u) {
    OctaveSection_vNotifyChange(OCTAVE_SECTION_RESET);
  } else if ((uChanged & uUpBit) != 0u && (uNow & uUpBit) != 0u) {
    OctaveSection_vNotifyChange(OCTAVE_SECTION_UP);
  } else if ((uChanged & uDownBit) != 0u && (uNow & uDownBit) != 0u) {
    OctaveSection_vNotifyChange(OCTAVE_SECTION_DOWN);
  }
  OctaveSection_vInitLEDs();
}

void OctaveSection_vProcessInternal(const uint8_t *puReference, const uint8_t *puSnapshot) {
  OctaveSection_vProcessButtons(puReference[OCTAVE_SECTION_BYTE], puSnapshot[OCTAVE_SECTION_BYTE],
                                OCTAVE_SECTION_UP_BIT, OCTAVE_SECTION_DOWN_BIT);
}
