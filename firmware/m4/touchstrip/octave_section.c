#include "touchstrip/octave_section.h"

#include "midi_embedded/midi_embedded_keys.h"

#define OCTAVE_SECTION_BYTE 1u
#define OCTAVE_SECTION_DOWN_BIT 0x02u
#define OCTAVE_SECTION_UP_BIT 0x04u

void OctaveSection_vProcessInternal(const uint8_t *puReference, const uint8_t *puSnapshot) {
  uint8_t uNow = puSnapshot[OCTAVE_SECTION_BYTE];
  uint8_t uChanged = uNow ^ puReference[OCTAVE_SECTION_BYTE];
  if ((uChanged & (OCTAVE_SECTION_DOWN_BIT | OCTAVE_SECTION_UP_BIT)) == 0u) {
    return;
  }
  if ((uNow & OCTAVE_SECTION_DOWN_BIT) != 0u && (uNow & OCTAVE_SECTION_UP_BIT) != 0u) {
    OctaveSection_vNotifyChange(OCTAVE_SECTION_RESET);
  } else if ((uChanged & OCTAVE_SECTION_UP_BIT) != 0u && (uNow & OCTAVE_SECTION_UP_BIT) != 0u) {
    OctaveSection_vNotifyChange(OCTAVE_SECTION_UP);
  } else if ((uChanged & OCTAVE_SECTION_DOWN_BIT) != 0u && (uNow & OCTAVE_SECTION_DOWN_BIT) != 0u) {
    OctaveSection_vNotifyChange(OCTAVE_SECTION_DOWN);
  }
  OctaveSection_vInitLEDs();
}
