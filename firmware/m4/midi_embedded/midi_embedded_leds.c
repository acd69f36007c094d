/*
 * Works out the colours of the template buttons and the touch strip from the current template, and
 * redraws the template area's LEDs. The drawing entry points read the template and the root key,
 * so both must be initialised first, as the task's init event does. The refresh leaves out the
 * octave LEDs, whose colours depend on the root key alone.
 */
#include "midi_embedded/midi_embedded_leds.h"

#include "buttons/buttons_leds.h"
#include "config/m4_model.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_template.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_slider_bars.h"
#else
#include "touchstrip/touchstrip_leds.h"
#endif

/* LED modes of a template button. */
#define MIDI_BUTTON_LED_OFF 0u
#define MIDI_BUTTON_LED_DIM 1u
#define MIDI_BUTTON_LED_BRIGHT 2u
#define MIDI_BUTTON_LED_FOLLOWS_VALUE 3u
#define MIDI_BUTTON_LED_LATCH 4u
#define MIDI_LEVEL_DIM 0u
#define MIDI_LEVEL_BRIGHT 2u
/* A code is colour index times 4 plus level: colour 5 at the bright level is 22. */
#define MIDI_LEVELS_PER_COLOUR 4u

/* ledColorStateOfButton: the level by LED mode; the colour of the page. */
int32_t Buttons_iUpdateLED(uint32_t uButton, uint8_t *puColour) {
  if (uButton >= MIDI_TEMPLATE_PAGE_BUTTONS) {
    return 1;
  }
  const MidiTemplate *psTemplate = MIDI_Template_psGet();
  const MidiControlRecord *psRecord = &psTemplate->arrButtonFS[uButton];
  uint32_t uLevel;
  /* A button with no assignment is treated as off whatever its LED mode says. */
  switch (psRecord->uType == MIDI_TYPE_NONE ? MIDI_BUTTON_LED_OFF : MIDI_MODE_LED(psRecord->uMode)) {
    case MIDI_BUTTON_LED_DIM:
      uLevel = MIDI_LEVEL_DIM;
      break;
    case MIDI_BUTTON_LED_BRIGHT:
      uLevel = MIDI_LEVEL_BRIGHT;
      break;
    case MIDI_BUTTON_LED_FOLLOWS_VALUE:
    case MIDI_BUTTON_LED_LATCH:
      /* Bright once the current value is above A: with A 0 and B 127, a toggle at 127 is bright
         and back at 0 is dim. */
      uLevel = psRecord->uValueA < psRecord->uValueCurrent ? MIDI_LEVEL_BRIGHT : MIDI_LEVEL_DIM;
      break;
    /* Off and unknown modes give code 0 and still succeed, so the caller draws the LED dark. */
    default:
      *puColour = 0;
      return 0;
  }
  *puColour = (uint8_t)(psTemplate->arrButtonLEDs[uButton] * MIDI_LEVELS_PER_COLOUR + uLevel);
  return 0;
}

uint8_t Touchstrip_uGetColourTip(void) { return MIDI_Template_psGet()->uTouchstripColourTip; }

uint8_t Touchstrip_uGetColourTail(void) { return MIDI_Template_psGet()->uTouchstripColourTail; }

void MIDI_Embedded_vInitLEDs(void) {
  Keybed_vInitLEDs();
  Buttons_vInitLEDs();
#if defined(M4_MODEL_K32)
  K32_Pitch_Mod_vInitLEDs();
  K32_Touchstrip_vInitLEDs();
  OctaveSection_vInitLEDs();
#else
  OctaveSection_vInitLEDs();
  Touchstrip_vInitLEDs();
#endif
}

void MIDI_Embedded_vRefreshLEDs(void) {
  Keybed_vInitLEDs();
  Buttons_vInitLEDs();
#if defined(M4_MODEL_K32)
  K32_Pitch_Mod_vRefreshLEDs();
  K32_Touchstrip_vRefreshLEDs();
#else
  Touchstrip_vRefreshLEDs();
#endif
}
