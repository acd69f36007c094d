/*
 * Redraws a whole bar from one stored number, the LED of its last position. Initialising and
 * moving store that number first and then call K32_Bar_vRefresh, which reads it back, so the store
 * has to come before the redraw. The template functions at the end only choose which bars this is
 * done for.
 */
#include "k32/k32_slider_bars.h"

#include "midi_embedded/midi_embedded_leds.h"
#include "routing/routing_indicators.h"

static const uint8_t cauFirstLED[K32_BAR_COUNT] = {51u, 164u, 177u};
static uint8_t auIndexLEDActive[K32_BAR_COUNT] = {51u, 164u, 177u};

uint32_t K32_Bar_uFirstLED(K32Bar eBar) { return cauFirstLED[eBar]; }

uint32_t K32_Bar_uGetIndexLEDActive(K32Bar eBar) { return auIndexLEDActive[eBar]; }

void K32_Bar_vRefresh(K32Bar eBar) {
  uint8_t uTail = Touchstrip_uGetColourTail();
  uint8_t uTip = Touchstrip_uGetColourTip();
  uint32_t uActive = auIndexLEDActive[eBar];
  for (uint32_t uLed = cauFirstLED[eBar]; uLed < cauFirstLED[eBar] + K32_BAR_LEDS; uLed++) {
    uint8_t uColour = uLed < uActive ? uTail : (uLed == uActive ? uTip : 0u);
    (void)ROUTING_INDICATORS_eUpdateSingle(uLed, uColour, MIDI_EMBEDDED_LED_LAYER);
  }
}

void K32_Bar_vInit(K32Bar eBar) {
  auIndexLEDActive[eBar] = cauFirstLED[eBar];
  K32_Bar_vRefresh(eBar);
}

void K32_Bar_vMoveTo(K32Bar eBar, uint32_t uActive) {
  if (uActive != auIndexLEDActive[eBar]) {
    /* The cast loses nothing within the bars: the highest LED is 177 + 13 - 1 = 189, which fits a
       byte. */
    auIndexLEDActive[eBar] = (uint8_t)uActive;
    K32_Bar_vRefresh(eBar);
  }
}

void K32_Touchstrip_vInitLEDs(void) { K32_Bar_vInit(K32_BAR_TOUCHSTRIP); }

void K32_Touchstrip_vRefreshLEDs(void) { K32_Bar_vRefresh(K32_BAR_TOUCHSTRIP); }

void K32_Pitch_Mod_vInitLEDs(void) {
  K32_Bar_vInit(K32_BAR_PITCH);
  K32_Bar_vInit(K32_BAR_MODULATION);
}

void K32_Pitch_Mod_vRefreshLEDs(void) {
  K32_Bar_vRefresh(K32_BAR_PITCH);
  K32_Bar_vRefresh(K32_BAR_MODULATION);
}
