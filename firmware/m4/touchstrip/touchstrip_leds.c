#include "touchstrip/touchstrip_leds.h"

#include "midi_embedded/midi_embedded_leds.h"
#include "routing/routing_indicators.h"
#include "system/byte_order.h"

#define TOUCHSTRIP_POSITION_BYTE 4u
#define TOUCHSTRIP_POSITION_LOW 8u
#define TOUCHSTRIP_POSITION_HIGH 1016u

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

void Touchstrip_vUpdateLEDs(const uint8_t *puSnapshot) {
  uint32_t uPosition = ByteOrder_uGetU16(&puSnapshot[TOUCHSTRIP_POSITION_BYTE]);
  if (uPosition == 0u) {
    return;
  }
  uint32_t uActive;
  if (uPosition <= TOUCHSTRIP_POSITION_LOW) {
    uActive = TOUCHSTRIP_LED_FIRST;
  } else if (uPosition < TOUCHSTRIP_POSITION_HIGH) {
    uActive = TOUCHSTRIP_LED_FIRST + ((25u * uPosition - 200u) >> 4) / 63u;
  } else {
    uActive = TOUCHSTRIP_LED_LAST;
  }
  if (uActive != uIndexLEDActive) {
    uIndexLEDActive = uActive;
    Touchstrip_vRefreshLEDs();
  }
}
