/* The LEDs' global brightness: a set point 0-100 and its factor. */
#ifndef LEDS_GLOBALS_H
#define LEDS_GLOBALS_H

#include <stdint.h>

/* Set points of 100 or more count as 100; 0 gives factor 0, otherwise
 * 0.05 + 0.95 s^2 / 10000. Marks every chip's gains for writing. */
void LEDs_Globals_vUpdateBrightness(uint32_t uSetpoint);
float LEDs_Globals_fGetBrightnessFactor(void);
uint32_t LEDs_Globals_uGetBrightnessSetpoint(void);

void LEDs_Globals_vResetState(void);

#endif
