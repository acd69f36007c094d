/*
 * Decodes one wiring entry and collects the channel values the simulated chips show for it; a
 * colour its kind does not have stays 0.
 */
#include "sim/sim_leds_shown.h"

#include "sim/sim_leds.h"

SimShownLed SimLeds_sShownEntry(const LedsMappingEntry *psEntry) {
  LedsWiring sWiring;
  LEDs_Mapping_vDecode(psEntry, &sWiring);
  SimShownLed sShown = {0};
  if (sWiring.uKind == LEDS_KIND_RGB || sWiring.uKind == LEDS_KIND_RGB_WHITE) {
    sShown.uRed = SimLeds_uShownChannel(sWiring.uRgbDriver, sWiring.uRgbLine, sWiring.uRgbTriple, 0);
    sShown.uGreen = SimLeds_uShownChannel(sWiring.uRgbDriver, sWiring.uRgbLine, sWiring.uRgbTriple, 1);
    sShown.uBlue = SimLeds_uShownChannel(sWiring.uRgbDriver, sWiring.uRgbLine, sWiring.uRgbTriple, 2);
  }
  if (sWiring.uKind == LEDS_KIND_SINGLE || sWiring.uKind == LEDS_KIND_RGB_WHITE) {
    /* The wiring counts channels from 1, the chip model counts colours from 0: channel 3 reads
       colour 2, blue. */
    sShown.uSingle = SimLeds_uShownChannel(sWiring.uDriver, sWiring.uLine, sWiring.uTriple, sWiring.uChannel - 1u);
  }
  return sShown;
}
