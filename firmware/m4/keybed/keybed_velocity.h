/*
 * Velocity of the keys: the colour of each key, the contact time corrected
 * for black keys and key releases, and the eight velocity curves that turn a
 * corrected time into a velocity. The curves are single-precision floats,
 * so the host build and the Cortex-M4 give the same values bit for bit.
 */
#ifndef KEYBED_VELOCITY_H
#define KEYBED_VELOCITY_H

#include <stdint.h>

#include "keybed/event_word.h"

#define KEYBED_KEY_WHITE 0u
#define KEYBED_KEY_BLACK 1u

/* Curve numbers of a key zone. */
#define KEYBED_CURVE_HARD3 0u
#define KEYBED_CURVE_HARD2 1u
#define KEYBED_CURVE_HARD1 2u
#define KEYBED_CURVE_LINEAR 3u
#define KEYBED_CURVE_SOFT1 4u
#define KEYBED_CURVE_SOFT2 5u
#define KEYBED_CURVE_SOFT3 6u
#define KEYBED_CURVE_FIXED 7u
#define KEYBED_CURVES 8u

/* One curve: velocity = fNumerator / (t + fOffset) + fBase (Fixed: 0 / t + 127). */
typedef struct {
  float fNumerator;
  float fOffset;
  float fBase;
} KeybedVelocityCurve;

/* The curves of one keybed and the range its times are clamped to. */
typedef struct {
  uint32_t uTimeShortest;
  uint32_t uTimeLongest;
  KeybedVelocityCurve asCurves[KEYBED_CURVES];
} KeybedVelocityCurveSet;

/* The keybeds of the K32, K49 and K61, and of the K88. */
extern const KeybedVelocityCurveSet csVelocityCurvesShortKeybed;
extern const KeybedVelocityCurveSet csVelocityCurvesK88;
/* The set of the model this firmware is built for. */
extern const KeybedVelocityCurveSet *const asVelocityCurvesMIDI1;

/* 0 white, 1 black; key 0 is the model's lowest key. */
uint32_t Keybed_eGetKeyNature(uint32_t uKey);
/* Key up (type 8): time - 126 above 126, else 1 (K88: 270); then for a black
 * key time x 22000 >> 14 (K88: x 18000). */
uint32_t Keybed_uGetTimeCorrected(uint32_t uTime, uint32_t uKey, uint32_t uType);
/* The curve's value for a time clamped to the set's range; curve numbers
 * outside the set give the Linear curve. */
float Keybed_fCurveOfSet(const KeybedVelocityCurveSet *psSet, uint32_t uCurve, uint32_t uTime);
/* The model's curve value converted toward zero (negative values give 0). */
uint32_t Keybed_uCalculateVelocity(uint32_t uTime, uint32_t uCurve);

#endif
