#include "touchstrip/touchstrip_leds.h"

#include "midi_embedded/midi_embedded_leds.h"
#include "routing/routing_indicators.h"

static uint32_t uIndexLEDActive = TOUCHSTRIP_LED_FIRST;

uint32_t Touchstrip_uGetIndexLEDActive(void) { return uIndexLEDActive; }

void Touchstrip_vRefreshLEDs(void) {
  uint8_t uTail = Touchstrip_uGetColourTail();
  uint8_t uTip = Touchstrip_uGetColourTip();
  for (uint32_t uLed = TOUCHSTRIP_LED_FIRST; uLed <= TOUCHSTRIP_LED_LAST; uLed++) {
    uint8_t uColour = uLed < uIndexLEDActive ? uTail : (uLed == uIndexLEDActive ? uTip : 0u);
    (void)ROUTING_INDICATORS_eUpdateSingle(uLed, uColour, MIDI_EMBEDDED_LED_LAYER);
  }
}

void Touchstrip_vInitLEDs(void) {
  uIndexLEDActive = TOUCHSTRIP_LED_FIRST;
  Touchstrip_vRefreshLEDs();
}
