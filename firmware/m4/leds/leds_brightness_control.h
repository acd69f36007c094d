/*
 * The driver chips' colour gains: each chip's default gain per colour
 * (configuration fields 11-13) scaled by the global brightness factor and
 * compensated for the LED type the chip drives; and the gains waiting to be
 * written (bit 0 red, bit 1 green, bit 2 blue per chip), which the update
 * cycle writes before the chip's next frame.
 */
#ifndef LEDS_BRIGHTNESS_CONTROL_H
#define LEDS_BRIGHTNESS_CONTROL_H

#include <stdint.h>

#define LEDS_GAIN_RED 0x01u
#define LEDS_GAIN_GREEN 0x02u
#define LEDS_GAIN_BLUE 0x04u
#define LEDS_GAIN_ALL 0x07u

/* gain = d f (c0 + c1 d f), truncated; above 255 it is 255, with a warning.
 * 0 for a chip beyond the model's. */
uint32_t LEDs_BrightnessControl_uGetGainRed(uint32_t uDriver, float fFactor);
uint32_t LEDs_BrightnessControl_uGetGainGreen(uint32_t uDriver, float fFactor);
uint32_t LEDs_BrightnessControl_uGetGainBlue(uint32_t uDriver, float fFactor);

/* Every gain of every chip pending (interrupts disabled around it). */
void LEDs_BrightnessControl_vMarkAll(void);
/* Takes a chip's pending bits, clearing them; gives back those not written. */
uint8_t LEDs_BrightnessControl_uTakePending(uint32_t uDriver);
void LEDs_BrightnessControl_vKeepPending(uint32_t uDriver, uint8_t uBits);
uint8_t LEDs_BrightnessControl_uGetPending(uint32_t uDriver);

void LEDs_BrightnessControl_vResetState(void);

#endif
