/*
 * What each LED shows, read back from the simulated driver chips through
 * the model's wiring table: the channel values the chips latched.
 */
#ifndef SIM_LEDS_SHOWN_H
#define SIM_LEDS_SHOWN_H

#include <stdint.h>

#include "leds/leds_mapping.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  uint16_t uRed;
  uint16_t uGreen;
  uint16_t uBlue;
  uint16_t uSingle; /* the single-colour LED (of kinds 1 and 3) */
} SimShownLed;

SimShownLed SimLeds_sShownEntry(const LedsMappingEntry *psEntry);

#ifdef __cplusplus
}
#endif

#endif
