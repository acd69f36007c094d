/*
 * Turns the stored compensation item into one factor per key, which the pressure curve multiplies
 * into its reading. After a reset the factors are 0, which makes the curve's result 0 until an
 * item is accepted. The default handler only fills a buffer; the set handler is what changes the
 * factors.
 */
#include "keybed/keybed_polyat_compensation.h"

#define KEYBED_POLYAT_MARKER_MIN 48u
#define KEYBED_POLYAT_DEFAULT_STRENGTH 3u
#define KEYBED_POLYAT_STRENGTH_MAX 8u
#define KEYBED_POLYAT_NEUTRAL 4u
#define KEYBED_POLYAT_END 125u
#define KEYBED_POLYAT_FIRST_KEY_BYTE 2u
#define KEYBED_POLYAT_LAST_BYTE (KEYBED_POLYAT_ITEM_LENGTH - 1u)

#if M4_KEY_COUNT > 0
static float afFactors[M4_KEY_COUNT];
#endif

#if M4_KEY_COUNT > 0
/* The item byte of a key of the model. */
static uint32_t uKeyByte(uint32_t uKey) { return KEYBED_POLYAT_FIRST_KEY_BYTE + M4_KEYBED_FIRST_INDEX + uKey; }
#endif

void Keybed_PolyAT_vResetCompensation(void) {
#if M4_KEY_COUNT > 0
  for (uint32_t k = 0; k < M4_KEY_COUNT; k++) {
    afFactors[k] = 0.0f;
  }
#endif
}

float Keybed_PolyAT_fGetCompensation(uint32_t uKey) {
#if M4_KEY_COUNT > 0
  if (uKey < M4_KEY_COUNT) {
    return afFactors[uKey];
  }
#endif
  (void)uKey;
  return 0.0f;
}

int32_t Keybed_PolyAT_iGetCompensationDefault(uint8_t *puItem, uint32_t uLength) {
  if (uLength != KEYBED_POLYAT_ITEM_LENGTH) {
    return 1;
  }
  puItem[0] = KEYBED_POLYAT_MARKER_MIN;
  puItem[1] = KEYBED_POLYAT_DEFAULT_STRENGTH;
#if M4_KEY_COUNT > 0
  for (uint32_t k = 0; k < M4_KEY_COUNT; k++) {
    /* Bytes of key indexes outside the model are not written and keep what the caller had there. */
    puItem[uKeyByte(k)] = KEYBED_POLYAT_NEUTRAL;
  }
#endif
  puItem[KEYBED_POLYAT_LAST_BYTE] = KEYBED_POLYAT_END;
  return 0;
}

int32_t Keybed_PolyAT_iSetCompensation(uint8_t *puItem, uint32_t uLength) {
  if (uLength != KEYBED_POLYAT_ITEM_LENGTH || puItem[0] < KEYBED_POLYAT_MARKER_MIN) {
    return 1;
  }
  /* Written into the caller's buffer before the strength check, so it is set even when the
     strength is refused. */
  puItem[KEYBED_POLYAT_LAST_BYTE] = KEYBED_POLYAT_END;
  uint32_t uStrength = puItem[1];
  if (uStrength < 1u || uStrength > KEYBED_POLYAT_STRENGTH_MAX) {
    return 1;
  }
#if M4_KEY_COUNT > 0
  for (uint32_t k = 0; k < M4_KEY_COUNT; k++) {
    uint32_t uByte = puItem[uKeyByte(k)];
    /* A byte outside 4..124 leaves that key's earlier factor in place. */
    if (uByte >= KEYBED_POLYAT_NEUTRAL && uByte < KEYBED_POLYAT_END) {
      /* Runs from 1 at neutral up to the strength itself at 124: strength 3 with byte 64 gives 1 +
         2/120 * 60 = 2. */
      afFactors[k] = 1.0f + (float)(uStrength - 1u) / 120.0f * (float)(uByte - KEYBED_POLYAT_NEUTRAL);
    }
  }
#endif
  return 0;
}
