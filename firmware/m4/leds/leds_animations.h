/*
 * The LED animations on frame-buffer layer 3, stepped by the main state
 * machine on each of its ticks (10 ms): the start-up rainbow, the test
 * pattern, the knight-rider bar of the DFU stage and the red error picture.
 * Starting one clears every layer of the frame buffer. Main task only.
 */
#ifndef LEDS_ANIMATIONS_H
#define LEDS_ANIMATIONS_H

#include <stdint.h>

#define LEDS_ANIMATION_LAYER 3u

void LEDs_Animations_vInitRainbow(void);
void LEDs_Animations_vInitKnightRider(void);
void LEDs_Animations_vInitTest(void);
void LEDs_Animations_vInitError(void);
/* One tick of the running animation; nothing when none runs. */
void LEDs_Animations_vStep(void);

void LEDs_Animations_vResetState(void);

#endif
