#include "leds/leds_frame_buffer.h"

#include <string.h>

#include "port/port.h"
#include "routing/routing_indicators.h"

static LedsFrameEntry aasLEDFrameBuffer[LEDS_LAYERS][LEDS_COUNT];

/* The LED group of each LED, the same in all models. */
static uint8_t uGroupOf(uint32_t uLed) {
  if (uLed >= 15u && uLed <= 22u) {
    return 4; /* the buttons of the MIDI template area */
  }
  if ((uLed >= 42u && uLed <= 45u) || (uLed >= 76u && uLed <= 163u)) {
    return 0; /* keys (42-45: not wired) */
  }
  if (uLed == 47u || uLed == 48u) {
    return 3; /* octave section */
  }
  if ((uLed == 49u || uLed == 50u) || uLed >= 164u) {
    return 1;
  }
  if (uLed >= 51u && uLed <= 75u) {
    return 2; /* touch-strip bar */
  }
  return 5; /* the other button LEDs */
}

uint8_t LEDs_eGetLEDGroup(uint32_t uLed) { return uLed < LEDS_COUNT ? uGroupOf(uLed) : 0u; }

int32_t LEDs_FrameBuffer_eUpdateSingle(uint32_t uLed, uint8_t uCode, uint32_t uLayer) {
  if (uLed >= LEDS_COUNT) {
    return 1;
  }
  if (uLayer >= LEDS_LAYERS) {
    return 2;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  aasLEDFrameBuffer[uLayer][uLed] = (LedsFrameEntry){uCode, LEDS_FRAME_REDRAW};
  Port_vIrqRestore(uMask);
  return 0;
}

int32_t LEDs_FrameBuffer_eUpdateAll(uint8_t uCode, uint32_t uLayer) {
  if (uLayer >= LEDS_LAYERS) {
    return 2;
  }
  for (uint32_t uLed = 0; uLed < LEDS_COUNT; uLed++) {
    (void)LEDs_FrameBuffer_eUpdateSingle(uLed, uCode, uLayer);
  }
  return 0;
}

void LEDs_FrameBuffer_vClear(void) { memset(aasLEDFrameBuffer, 0, sizeof aasLEDFrameBuffer); }

void LEDs_FrameBuffer_vForceUpdateAll(void) {
  for (uint32_t uLayer = 0; uLayer < LEDS_LAYERS; uLayer++) {
    for (uint32_t uLed = 0; uLed < LEDS_COUNT; uLed++) {
      uint32_t uMask = Port_uIrqSaveDisable();
      aasLEDFrameBuffer[uLayer][uLed].uFlags |= LEDS_FRAME_REDRAW;
      Port_vIrqRestore(uMask);
    }
  }
}

int32_t LEDs_FrameBuffer_eGetPtrFrame(uint32_t uLayer, const LedsFrameEntry **ppsFrame) {
  if (uLayer >= LEDS_LAYERS) {
    return 2;
  }
  *ppsFrame = aasLEDFrameBuffer[uLayer];
  return 0;
}

int32_t LEDs_FrameBuffer_eGetItemForProcessing(uint32_t uLed, LedsFrameEntry *psOut) {
  if (uLed >= LEDS_COUNT) {
    return 0;
  }
  uint32_t uLayer = ROUTING_INDICATORS_eGetSourceActive(LEDs_eGetLEDGroup(uLed));
  int32_t iTaken = 0;
  uint32_t uMask = Port_uIrqSaveDisable();
  LedsFrameEntry *psEntry = &aasLEDFrameBuffer[uLayer % LEDS_LAYERS][uLed];
  if ((psEntry->uFlags & LEDS_FRAME_REDRAW) != 0u) {
    *psOut = *psEntry;
    psEntry->uFlags &= (uint8_t)~LEDS_FRAME_REDRAW;
    iTaken = 1;
  }
  Port_vIrqRestore(uMask);
  return iTaken;
}
