/*
 * Derives velocity from the time between a key's contacts. A caller corrects the time for release
 * and key colour first, then passes it to the curve calculation, which limits it to the range of
 * the model's curve set. Tables and correction constants are chosen at build time by model.
 */
#include "keybed/keybed_velocity.h"

#include "config/m4_model.h"

#if defined(M4_MODEL_K88)
/* The K88's lowest key is an A. */
static const uint8_t cauKeyNature[12] = {0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1};
#define KEYBED_RELEASE_OFFSET 270u
#define KEYBED_BLACK_FACTOR 18000u
#elif defined(M4_MODEL_K32)
/* The K32's lowest key is an F. */
static const uint8_t cauKeyNature[12] = {0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0};
#define KEYBED_RELEASE_OFFSET 126u
#define KEYBED_BLACK_FACTOR 22000u
#else
/* The K49's and K61's lowest key is a C. */
static const uint8_t cauKeyNature[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
#define KEYBED_RELEASE_OFFSET 126u
#define KEYBED_BLACK_FACTOR 22000u
#endif
#define KEYBED_BLACK_SHIFT 14u

/* Apart from Fixed, the curves run from about 127 at the shortest time to just above 1 at the
   longest, and differ between: time 1000 gives 26 on Hard3, 11 on Linear and 4 on Soft3. */
const KeybedVelocityCurveSet csVelocityCurvesShortKeybed = {
    90u,
    11300u,
    {
        [KEYBED_CURVE_HARD3] = {32774.188f, 164.40518f, -1.8267243f},
        [KEYBED_CURVE_HARD2] = {23171.012f, 91.0077f, -1.0111966f},
        [KEYBED_CURVE_HARD1] = {16354.173f, 38.342487f, -0.42602763f},
        [KEYBED_CURVE_LINEAR] = {11430.0f, 0.0f, 0.0f},
        [KEYBED_CURVE_SOFT1] = {7848.4727f, -28.048975f, 0.31165528f},
        [KEYBED_CURVE_SOFT2] = {5251.8975f, -48.470364f, 0.5385596f},
        [KEYBED_CURVE_SOFT3] = {3396.5996f, -63.10664f, 0.70118487f},
        [KEYBED_CURVE_FIXED] = {0.0f, 0.0f, 127.0f},
    },
};

const KeybedVelocityCurveSet csVelocityCurvesK88 = {
    100u,
    12600u,
    {
        [KEYBED_CURVE_HARD3] = {37536.56f, 191.18016f, -1.9118017f},
        [KEYBED_CURVE_HARD2] = {26474.32f, 106.72206f, -1.0672207f},
        [KEYBED_CURVE_HARD1] = {18525.102f, 45.347946f, -0.45347947f},
        [KEYBED_CURVE_LINEAR] = {12700.0f, 0.0f, 0.0f},
        [KEYBED_CURVE_SOFT1] = {8388.308f, -33.774216f, 0.33774215f},
        [KEYBED_CURVE_SOFT2] = {5192.443f, -58.924046f, 0.58924043f},
        [KEYBED_CURVE_SOFT3] = {2842.251f, -77.4827f, 0.77482694f},
        [KEYBED_CURVE_FIXED] = {0.0f, 0.0f, 127.0f},
    },
};

#if defined(M4_MODEL_K88)
const KeybedVelocityCurveSet *const asVelocityCurvesMIDI1 = &csVelocityCurvesK88;
#else
const KeybedVelocityCurveSet *const asVelocityCurvesMIDI1 = &csVelocityCurvesShortKeybed;
#endif

uint32_t Keybed_eGetKeyNature(uint32_t uKey) { return cauKeyNature[uKey % 12u]; }

uint32_t Keybed_uGetTimeCorrected(uint32_t uTime, uint32_t uKey, uint32_t uType) {
  if (uType == KEYBED_EVENT_KEY_UP) {
    /* The offset is taken off only above it, so the unsigned time cannot wrap and stays at least
       1. */
    uTime = uTime > KEYBED_RELEASE_OFFSET ? uTime - KEYBED_RELEASE_OFFSET : 1u;
  }
  if (Keybed_eGetKeyNature(uKey) == KEYBED_KEY_BLACK) {
    /* The cast keeps the low 16 bits, so the product fits in 32 bits (65535 * 22000 is below
       2^32). A black key released at 526 gives 400, then 400 * 22000 >> 14 = 537. */
    uTime = (uint16_t)uTime * KEYBED_BLACK_FACTOR >> KEYBED_BLACK_SHIFT;
  }
  return uTime;
}

float Keybed_fCurveOfSet(const KeybedVelocityCurveSet *psSet, uint32_t uCurve, uint32_t uTime) {
  const KeybedVelocityCurve *psCurve = &psSet->asCurves[uCurve < KEYBED_CURVES ? uCurve : KEYBED_CURVE_LINEAR];
  /* The lower limit also keeps the divisor positive: Soft3 of the short keybeds has offset -63.1,
     so time 90 divides by 26.9, while a time near 63 would divide by almost 0. */
  if (uTime < psSet->uTimeShortest) {
    uTime = psSet->uTimeShortest;
  } else if (uTime > psSet->uTimeLongest) {
    uTime = psSet->uTimeLongest;
  }
  return psCurve->fNumerator / ((float)uTime + psCurve->fOffset) + psCurve->fBase;
}

uint32_t Keybed_uCalculateVelocity(uint32_t uTime, uint32_t uCurve) {
  float fVelocity = Keybed_fCurveOfSet(asVelocityCurvesMIDI1, uCurve, uTime);
  /* Tested first because converting a negative float to unsigned is undefined in C. The fraction
     is cut off, so 11.43 becomes 11. */
  return fVelocity > 0.0f ? (uint32_t)fVelocity : 0u;
}
