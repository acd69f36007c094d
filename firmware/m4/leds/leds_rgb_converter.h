/*
 * Colour conversion: once per update cycle every LED whose shown frame-buffer
 * entry is marked is taken (mark cleared) and its colour code (bits 0-1
 * level, bits 2-6 colour index: 0 off, 1-16 palette, 17-31 white) is driven
 * into the driver chips' frame images through the LED's wiring entry, its
 * trim and the palette, and along its twins.
 */
#ifndef LEDS_RGB_CONVERTER_H
#define LEDS_RGB_CONVERTER_H

#include <stdint.h>

#include "leds/leds_mapping.h"

#define LEDS_CHANNEL_FULL 1023.0f

/* LED task. */
void LEDs_RGBConverter_vUpdateNew(void);
/* Drives one wiring entry (and its twins) with a colour code, the trim
 * being the LED's. */
void LEDs_RGBConverter_vDrive(uint32_t uLed, const LedsMappingEntry *psEntry, uint8_t uCode);

#endif
