/*
 * Looks up a colour for each template button and writes it to that button's LED, skipping buttons
 * whose lookup returns non-zero.
 */
#include "buttons/buttons_leds.h"

#include "midi_embedded/midi_embedded_leds.h"
#include "midi_embedded/midi_embedded_template.h"
#include "routing/routing_indicators.h"

void Buttons_vInitLEDs(void) {
  for (uint32_t i = 0; i < MIDI_TEMPLATE_PAGE_BUTTONS; i++) {
    uint8_t uColour;
    if (Buttons_iUpdateLED(i, &uColour) == 0) {
      (void)ROUTING_INDICATORS_eUpdateSingle(MIDI_EMBEDDED_FIRST_BUTTON_LED + i, uColour, MIDI_EMBEDDED_LED_LAYER);
    }
  }
}
