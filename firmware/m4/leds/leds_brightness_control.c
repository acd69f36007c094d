/*
 * Computes the LED drivers' colour gains and keeps, per driver, a mask of gains still to be
 * written. Gains come from the driver's configured value, a brightness factor and a correction for
 * its LED type. Marking, taking and putting back mask bits run with interrupts disabled, so a
 * change made from an interrupt is not lost halfway.
 */
#include "leds/leds_brightness_control.h"

#include "leds/leds_model_tables.h"
#include "port/port.h"
#include "system/trace_log.h"

#define LEDS_GAIN_MAX 255u

/* c0 and c1 of red, green and blue for one LED type. */
typedef struct {
  float afC0[3];
  float afC1[3];
} LedsCompensation;

/* Harvatek T1341MND: uncompensated. */
static const LedsCompensation csT1341MND = {{1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
/* Harvatek B30V3FCH. */
static const LedsCompensation csB30V3FCH = {{1.0f, 0.7f, 0.96f}, {0.0f, 0.003529412f, 0.00047058848f}};

/* Chips 0 and 2 drive the single-colour LEDs, the others RGB LEDs. */
static const LedsCompensation *const capsFactorsCompensation[7] = {
    &csT1341MND, &csB30V3FCH, &csT1341MND, &csB30V3FCH, &csB30V3FCH, &csB30V3FCH, &csB30V3FCH,
};

static uint8_t aeMaskUpdatePending[LEDS_DRIVER_COUNT];

static uint32_t uGain(uint32_t uDriver, uint32_t uColour, float fFactor) {
  if (uDriver >= LEDS_DRIVER_COUNT) {
    return 0;
  }
  /* The compensation table needs an entry for every driver below LEDS_DRIVER_COUNT, the only limit
     checked. */
  const LedsCompensation *psCompensation = capsFactorsCompensation[uDriver];
  /* Relies on the red, green and blue gain fields lying next to each other in that order. */
  float fScaled = (float)casDriverConfig[uDriver].auField[LEDS_CONFIG_GAIN_RED + uColour] * fFactor;
  /* The correction grows with the gain: green of the RGB type at 100 gives 100 * (0.7 + 0.353) =
     105, and at 255 about 408, which is then limited. */
  float fGain = fScaled * (psCompensation->afC0[uColour] + psCompensation->afC1[uColour] * fScaled);
  if (fGain > (float)LEDS_GAIN_MAX) {
    TraceLog_vWarn("LED gain truncated: corrected value exceeds maximum.\n");
    return LEDS_GAIN_MAX;
  }
  return (uint32_t)fGain;
}

uint32_t LEDs_BrightnessControl_uGetGainRed(uint32_t uDriver, float fFactor) { return uGain(uDriver, 0u, fFactor); }

uint32_t LEDs_BrightnessControl_uGetGainGreen(uint32_t uDriver, float fFactor) { return uGain(uDriver, 1u, fFactor); }

uint32_t LEDs_BrightnessControl_uGetGainBlue(uint32_t uDriver, float fFactor) { return uGain(uDriver, 2u, fFactor); }

void LEDs_BrightnessControl_vMarkAll(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    aeMaskUpdatePending[i] = LEDS_GAIN_ALL;
  }
  Port_vIrqRestore(uMask);
}

/* Reads and clears in one locked step: a mark set between the two would otherwise be wiped unseen. */
uint8_t LEDs_BrightnessControl_uTakePending(uint32_t uDriver) {
  if (uDriver >= LEDS_DRIVER_COUNT) {
    return 0;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  uint8_t uBits = aeMaskUpdatePending[uDriver];
  aeMaskUpdatePending[uDriver] = 0;
  Port_vIrqRestore(uMask);
  return uBits;
}

void LEDs_BrightnessControl_vKeepPending(uint32_t uDriver, uint8_t uBits) {
  if (uDriver >= LEDS_DRIVER_COUNT) {
    return;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  /* ORed in, not assigned, so gains marked since the bits were taken stay pending too. */
  aeMaskUpdatePending[uDriver] |= uBits;
  Port_vIrqRestore(uMask);
}

/* Only looks: the bits stay pending, and an unknown driver reads as 0. */
uint8_t LEDs_BrightnessControl_uGetPending(uint32_t uDriver) {
  return uDriver < LEDS_DRIVER_COUNT ? aeMaskUpdatePending[uDriver] : 0u;
}

void LEDs_BrightnessControl_vResetState(void) {
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    aeMaskUpdatePending[i] = 0;
  }
}
