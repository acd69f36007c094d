/*
 * Converts a raw pressure reading into a 0-127 aftertouch value, by plain bit extraction on the
 * K32 and by a per-colour curve on the other models. The curve takes its shape from the settings
 * and its per-key scale from the compensation table.
 */
#include "keybed/keybed_polyat_curves.h"

#include "config/m4_model.h"
#include "keybed/keybed_polyat_compensation.h"
#include "keybed/keybed_polyat_settings.h"
#include "keybed/keybed_velocity.h"

#if defined(M4_MODEL_K32)
/* The K32's main coprocessor sends the pressure scaled: bits 5-11 are the
 * value, with no curve. */
uint32_t Keybed_PolyAT_uGetPressure(uint32_t uPressure, uint32_t uKey, uint8_t *puValue) {
  if (uKey >= M4_LED_KEY_COUNT) {
    return 1u;
  }
  *puValue = (uint8_t)((uPressure >> 5) & 0x7Fu);
  return 0u;
}
#else
#if defined(M4_MODEL_K88)
#define KEYBED_POLYAT_SCALE 1.4f
#else
#define KEYBED_POLYAT_SCALE 1.3f
#endif
#define KEYBED_POLYAT_FULL_SCALE 59578.0f
#define KEYBED_POLYAT_VALUE_MAX 127.0f

static const uint32_t cuKeyCount = M4_KEY_COUNT;

/* r to the power e (at least 1 after the settings), with at most four
 * multiplications for e up to 4. */
static float fPower(float fBase, float fExponent) {
  /* Base 0.5 with exponent 2.5 gives 0.25 after two rounds, then halfway to 0.125: 0.1875. */
  float fResult = 1.0f;
  while (fExponent >= 1.0f) {
    fResult *= fBase;
    fExponent -= 1.0f;
  }
  if (fExponent > 0.0f) {
    fResult = (1.0f - fExponent) * fResult + fExponent * (fResult * fBase);
  }
  return fResult;
}

uint32_t Keybed_PolyAT_uGetPressure(uint32_t uPressure, uint32_t uKey, uint8_t *puValue) {
  if (uKey >= cuKeyCount) {
    return 1u;
  }
  /* Must come before the subtraction below, which is unsigned and would wrap for a larger reading. */
  if (uPressure > KEYBED_POLYAT_READING_TOP) {
    *puValue = 0;
    return 0u;
  }
  /* Not NULL: the key nature is 0 or 1, and both colours have parameters. */
  const KeybedPolyATParams *psParams = Keybed_PolyAT_psGetParams(Keybed_eGetKeyNature(uKey));
  float fLevel = (float)(KEYBED_POLYAT_READING_TOP + 1u - uPressure) * KEYBED_POLYAT_SCALE *
                 Keybed_PolyAT_fGetCompensation(uKey);
  /* Reading 29789 at scale 1.3, factor 1 and the default settings: 0.65 cubed is 0.2746, times 127
     is 34. */
  float fValue = (fPower(fLevel / KEYBED_POLYAT_FULL_SCALE, psParams->fExponent) - psParams->fThreshold) *
                 psParams->fGain;
  /* Scaling can exceed full scale (reading 0 gives about 279 in that example), so the value is
     limited before it is narrowed to a byte. */
  if (fValue < 0.0f) {
    *puValue = 0;
  } else if (fValue > KEYBED_POLYAT_VALUE_MAX) {
    *puValue = (uint8_t)KEYBED_POLYAT_VALUE_MAX;
  } else {
    *puValue = (uint8_t)fValue;
  }
  return 0u;
}
#endif
