#include "leds/leds_globals.h"

#include "leds/leds_brightness_control.h"

#define LEDS_BRIGHTNESS_MAX 100u

static uint32_t uLEDBrightnessSetpoint;
static float fLEDBrightnessFactorGlobal;

void LEDs_Globals_vResetState(void) {
  uLEDBrightnessSetpoint = 0;
  fLEDBrightnessFactorGlobal = 0.0f;
}

void LEDs_Globals_vUpdateBrightness(uint32_t uSetpoint) {
  uint32_t uValue = uSetpoint < LEDS_BRIGHTNESS_MAX ? uSetpoint : LEDS_BRIGHTNESS_MAX;
  float fSetpoint = (float)uValue;
  uLEDBrightnessSetpoint = uValue;
  fLEDBrightnessFactorGlobal = uValue == 0u ? 0.0f : 0.05f + 0.95f * fSetpoint * fSetpoint / 10000.0f;
  LEDs_BrightnessControl_vMarkAll();
}

float LEDs_Globals_fGetBrightnessFactor(void) { return fLEDBrightnessFactorGlobal; }

uint32_t LEDs_Globals_uGetBrightnessSetpoint(void) { return uLEDBrightnessSetpoint; }
