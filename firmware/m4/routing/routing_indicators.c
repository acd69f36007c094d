/*
 * Keeps one layer number for each LED group and passes LED writes on to the frame buffer and the
 * HID report interface. The write functions carry their own layer argument and do not consult the
 * table, so a layer can be filled while no group shows it.
 */
#include "routing/routing_indicators.h"

#include "leds/leds_frame_buffer.h"
#include "leds/leds_hid_interface.h"

static uint8_t aeRoutingIndicatorSources[ROUTING_INDICATOR_GROUPS];

void ROUTING_INDICATORS_vInit(void) {
  for (uint32_t i = 0; i < ROUTING_INDICATOR_GROUPS; i++) {
    aeRoutingIndicatorSources[i] = ROUTING_INDICATOR_LAYER_DEFAULT;
  }
}

void ROUTING_INDICATORS_vResetState(void) {
  for (uint32_t i = 0; i < ROUTING_INDICATOR_GROUPS; i++) {
    aeRoutingIndicatorSources[i] = 0;
  }
}

/* Bytes are judged one by one: a bad one leaves its group on the old layer while the others still
   change, so {0, 7, 1, 1, 1, 1} sets five groups and returns 1. */
int32_t ROUTING_INDICATORS_eUpdateSources(const uint8_t *puSources) {
  int32_t eResult = 0;
  for (uint32_t i = 0; i < ROUTING_INDICATOR_GROUPS; i++) {
    if (puSources[i] < ROUTING_INDICATOR_LAYERS) {
      aeRoutingIndicatorSources[i] = puSources[i];
    } else {
      eResult = 1;
    }
  }
  LEDs_FrameBuffer_vForceUpdateAll();
  return eResult;
}

uint8_t ROUTING_INDICATORS_eGetSourceActive(uint32_t uGroup) {
  return uGroup < ROUTING_INDICATOR_GROUPS ? aeRoutingIndicatorSources[uGroup] : ROUTING_INDICATOR_LAYER_DEFAULT;
}

static int32_t eReduced(int32_t eResult) { return eResult == 0 ? 0 : 1; }

int32_t ROUTING_INDICATORS_eUpdateSingle(uint32_t uLed, uint8_t uColour, uint32_t uLayer) {
  return eReduced(LEDs_FrameBuffer_eUpdateSingle(uLed, uColour, uLayer));
}

int32_t ROUTING_INDICATORS_eUpdateAll(uint8_t uColour, uint32_t uLayer) {
  return eReduced(LEDs_FrameBuffer_eUpdateAll(uColour, uLayer));
}

int32_t ROUTING_INDICATORS_eProcessHIDReport(const uint8_t *puReport, uint32_t uLayer, HidAcknowledge pfAcknowledge) {
  return eReduced(LEDs_HIDInterface_eReportRxCallback(puReport, uLayer, pfAcknowledge));
}
