/* Velocity: key colours, time correction and the curves of both keybeds,
 * whose values must be the same bit for bit on every build. */
#include <string.h>

#include "config/m4_model.h"
#include "keybed/keybed_velocity.h"
#include "tests/core/core_test.h"

/* Checks how key times become velocities: the curve evaluation itself, the velocity the built
   model derives from it, the key colours and the time correction that depends on colour. The table
   test compares float results as 32-bit patterns, so a difference in the last bit fails; the other
   tests use tolerances, literal integers or a second call as their reference. Expectations that
   differ by model are picked at compile time through the M4_MODEL macros. The tests keep no state
   between them and are reached through the case table at the end. */
static uint32_t uBits(float fValue) {
  uint32_t uValue;
  memcpy(&uValue, &fValue, sizeof uValue);
  return uValue;
}

/* One row of expectations, with the result held as an IEEE 754 single pattern. 0x42FE0000 is 127.0
   and 0x3F800000 would be 1.0. Near 127 one unit in the last place is about 0.0000076, so
   0x42FE0002 means a result two such units above 127. */
typedef struct {
  const KeybedVelocityCurveSet *psSet;
  uint32_t uCurve;
  uint32_t uTime;
  uint32_t uBits;
} CurveCase;

/* Times below and above the range are clamped to its ends. */
static const CurveCase casCurveValues[] = {
    {&csVelocityCurvesShortKeybed, 0, 0, 0x42FE0002u},
    {&csVelocityCurvesShortKeybed, 0, 1342, 0x419F704Bu},
    {&csVelocityCurvesShortKeybed, 0, 60000, 0x3F841A54u},
    {&csVelocityCurvesShortKeybed, 1, 0, 0x42FE0000u},
    {&csVelocityCurvesShortKeybed, 1, 1342, 0x41728866u},
    {&csVelocityCurvesShortKeybed, 1, 60000, 0x3F82F01Eu},
    {&csVelocityCurvesShortKeybed, 2, 0, 0x42FE0000u},
    {&csVelocityCurvesShortKeybed, 2, 1342, 0x4136C007u},
    {&csVelocityCurvesShortKeybed, 2, 60000, 0x3F8217C2u},
    {&csVelocityCurvesShortKeybed, 3, 0, 0x42FE0000u},
    {&csVelocityCurvesShortKeybed, 3, 1342, 0x41084633u},
    {&csVelocityCurvesShortKeybed, 3, 60000, 0x3F8178FAu},
    {&csVelocityCurvesShortKeybed, 4, 0, 0x42FDFFFFu},
    {&csVelocityCurvesShortKeybed, 4, 1342, 0x40C91D6Au},
    {&csVelocityCurvesShortKeybed, 4, 60000, 0x3F810422u},
    {&csVelocityCurvesShortKeybed, 5, 0, 0x42FDFFFFu},
    {&csVelocityCurvesShortKeybed, 5, 1342, 0x40932875u},
    {&csVelocityCurvesShortKeybed, 5, 60000, 0x3F80AEB4u},
    {&csVelocityCurvesShortKeybed, 6, 0, 0x42FE0001u},
    {&csVelocityCurvesShortKeybed, 6, 1342, 0x4056DA50u},
    {&csVelocityCurvesShortKeybed, 6, 60000, 0x3F807147u},
    {&csVelocityCurvesShortKeybed, 7, 0, 0x42FE0000u},
    {&csVelocityCurvesShortKeybed, 7, 1342, 0x42FE0000u},
    {&csVelocityCurvesShortKeybed, 7, 60000, 0x42FE0000u},
    {&csVelocityCurvesK88, 0, 0, 0x42FDFFFEu},
    {&csVelocityCurvesK88, 0, 1342, 0x41B4916Cu},
    {&csVelocityCurvesK88, 0, 60000, 0x3F82E9EFu},
    {&csVelocityCurvesK88, 1, 0, 0x42FE0001u},
    {&csVelocityCurvesK88, 1, 1342, 0x4189A803u},
    {&csVelocityCurvesK88, 1, 60000, 0x3F821518u},
    {&csVelocityCurvesK88, 2, 0, 0x42FE0001u},
    {&csVelocityCurvesK88, 2, 1342, 0x414E63FAu},
    {&csVelocityCurvesK88, 2, 60000, 0x3F8178A4u},
    {&csVelocityCurvesK88, 3, 0, 0x42FE0000u},
    {&csVelocityCurvesK88, 3, 1342, 0x41176A72u},
    {&csVelocityCurvesK88, 3, 60000, 0x3F810410u},
    {&csVelocityCurvesK88, 4, 0, 0x42FE0001u},
    {&csVelocityCurvesK88, 4, 1342, 0x40D7FDA9u},
    {&csVelocityCurvesK88, 4, 60000, 0x3F80ACB2u},
    {&csVelocityCurvesK88, 5, 0, 0x42FE0001u},
    {&csVelocityCurvesK88, 5, 1342, 0x40945B07u},
    {&csVelocityCurvesK88, 5, 60000, 0x3F806B53u},
    {&csVelocityCurvesK88, 6, 0, 0x42FE0003u},
    {&csVelocityCurvesK88, 6, 1342, 0x40417106u},
    {&csVelocityCurvesK88, 6, 60000, 0x3F803AECu},
    {&csVelocityCurvesK88, 7, 0, 0x42FE0000u},
    {&csVelocityCurvesK88, 7, 1342, 0x42FE0000u},
    {&csVelocityCurvesK88, 7, 60000, 0x42FE0000u},
};

static void testCurveValuesBitForBit(void) {
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casCurveValues); i++) {
    const CurveCase *psCase = &casCurveValues[i];
    /* The row names its curve set, so both sets are checked whichever model is built. Reordering
       the float operations of the evaluation can move the last bit and fail here. */
    CORE_CHECK_EQ(uBits(Keybed_fCurveOfSet(psCase->psSet, psCase->uCurve, psCase->uTime)), psCase->uBits);
  }
}

static void testEveryCurveSpansTheVelocities(void) {
  const KeybedVelocityCurveSet *apsSets[] = {&csVelocityCurvesShortKeybed, &csVelocityCurvesK88};
  for (uint32_t s = 0; s < 2u; s++) {
    const KeybedVelocityCurveSet *psSet = apsSets[s];
    /* The fixed curve is left out because it stays at 127 even at the longest time; it gets its
       own check after the loop. */
    for (uint32_t c = 0; c < KEYBED_CURVE_FIXED; c++) {
      float fShortest = Keybed_fCurveOfSet(psSet, c, psSet->uTimeShortest);
      float fLongest = Keybed_fCurveOfSet(psSet, c, psSet->uTimeLongest);
      /* A window instead of equality, since the end values in the table lie a few units either
         side of 127, such as 0x42FDFFFE. */
      CORE_CHECK(fShortest > 126.99f && fShortest < 127.01f);
      /* The curves end a little above 1 without touching it: 0x3F841A54 is about 1.032. */
      CORE_CHECK(fLongest > 1.0f && fLongest < 1.05f);
      /* A clamped time gives the same input to the curve, so exact float equality is right here.
         The subtraction is unsigned and needs a shortest time of at least 1, or it would wrap to a
         very long time. */
      CORE_CHECK(Keybed_fCurveOfSet(psSet, c, psSet->uTimeShortest - 1u) == fShortest);
      CORE_CHECK(Keybed_fCurveOfSet(psSet, c, psSet->uTimeLongest + 1u) == fLongest);
    }
    CORE_CHECK(Keybed_fCurveOfSet(psSet, KEYBED_CURVE_FIXED, psSet->uTimeLongest) == 127.0f);
  }
}

/* Curve numbers 8-15 can come from a key zone: they play the Linear curve. */
static void testCurveNumbersBeyondTheTableAreLinear(void) {
  for (uint32_t c = KEYBED_CURVES; c < 16u; c++) {
    CORE_CHECK(Keybed_fCurveOfSet(&csVelocityCurvesK88, c, 2000) ==
               Keybed_fCurveOfSet(&csVelocityCurvesK88, KEYBED_CURVE_LINEAR, 2000));
    /* The integer path has to fall back in the same way as the direct curve call above. */
    CORE_CHECK_EQ(Keybed_uCalculateVelocity(1000, c), Keybed_uCalculateVelocity(1000, KEYBED_CURVE_LINEAR));
  }
}

static void testLinearVelocityOfTheModel(void) {
  uint32_t uShortest = asVelocityCurvesMIDI1->uTimeShortest;
  uint32_t uLongest = asVelocityCurvesMIDI1->uTimeLongest;
  CORE_CHECK_EQ(Keybed_uCalculateVelocity(uShortest, KEYBED_CURVE_LINEAR), 127);
  CORE_CHECK_EQ(Keybed_uCalculateVelocity(10, KEYBED_CURVE_LINEAR), 127);
  CORE_CHECK_EQ(Keybed_uCalculateVelocity(uLongest, KEYBED_CURVE_LINEAR), 1);
  CORE_CHECK_EQ(Keybed_uCalculateVelocity(60000, KEYBED_CURVE_LINEAR), 1);
  /* The same clamped time that gives 1 on the Linear curve gives 127 here, because the fixed curve
     ignores time. */
  CORE_CHECK_EQ(Keybed_uCalculateVelocity(60000, KEYBED_CURVE_FIXED), 127);
#if defined(M4_MODEL_K88)
  CORE_CHECK_EQ(uShortest, 100);
  CORE_CHECK_EQ(uLongest, 12600);
#else
  CORE_CHECK_EQ(uShortest, 90);
  CORE_CHECK_EQ(uLongest, 11300);
  /* Curve 3 of the short keybed set is about 8.52 at this time (0x41084633), so an expected 8 fits
     a dropped fraction; rounding would give 9. */
  CORE_CHECK_EQ(Keybed_uCalculateVelocity(1342, KEYBED_CURVE_LINEAR), 8);
#endif
}

/* 1 stands for a black key and 0 for a white one; the pattern starts at the note of the model's
   lowest key. */
static void testKeyColoursOfTheModel(void) {
#if defined(M4_MODEL_K88)
  static const uint8_t cauOctave[12] = {0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1}; /* from A */
#elif defined(M4_MODEL_K32)
  static const uint8_t cauOctave[12] = {0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0}; /* from F */
#else
  static const uint8_t cauOctave[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0}; /* from C */
#endif
  /* Runs over indices 0 to 87 on all models, so the colour must repeat by octave even past the end
     of a shorter keybed. */
  for (uint32_t k = 0; k < 88u; k++) {
    CORE_CHECK_EQ(Keybed_eGetKeyNature(k), cauOctave[k % 12u]);
  }
}

static void testTimeCorrection(void) {
  /* key 0 is white and key 1 black on every model */
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(1000, 0, KEYBED_EVENT_KEY_DOWN), 1000);
  /* A release time shorter than the model's offset gives 1, not 0 or a wrapped unsigned value. */
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(100, 0, KEYBED_EVENT_KEY_UP), 1);
#if defined(M4_MODEL_K88)
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(1000, 1, KEYBED_EVENT_KEY_DOWN), 1098); /* x 18000 >> 14 */
  /* Exactly the offset: 270 - 270 is 0, which is raised to 1. */
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(270, 0, KEYBED_EVENT_KEY_UP), 1);
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(1000, 0, KEYBED_EVENT_KEY_UP), 730);
  /* The offset comes off before the black key scaling: (1000 - 270) x 18000 >> 14 is 802. Scaling
     first would give 1098 - 270 = 828. */
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(1000, 1, KEYBED_EVENT_KEY_UP), 802);
#else
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(1000, 1, KEYBED_EVENT_KEY_DOWN), 1342); /* x 22000 >> 14 */
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(126, 0, KEYBED_EVENT_KEY_UP), 1);
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(1000, 0, KEYBED_EVENT_KEY_UP), 874);
  /* Same order as on the K88: (1000 - 126) x 22000 >> 14 is 1173, whereas scaling first would give
     1216. */
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(1000, 1, KEYBED_EVENT_KEY_UP), 1173);
#endif
  /* The larger factor gives 65535 x 22000 = 1441770000, which fits in 32 bits, and the shifted
     result 87998 no longer fits in 16. Callers must not narrow it. */
  CORE_CHECK_EQ(Keybed_uGetTimeCorrected(65535, 1, KEYBED_EVENT_KEY_DOWN) > 65535u, 1); /* no overflow in u32 */
}

/* The test functions are static and referenced only here, so a new test does not run until it has
   a row. */
static const CoreTestCase casCases[] = {
    {"CurveValuesBitForBit", testCurveValuesBitForBit},
    {"EveryCurveSpansTheVelocities", testEveryCurveSpansTheVelocities},
    {"CurveNumbersBeyondTheTableAreLinear", testCurveNumbersBeyondTheTableAreLinear},
    {"LinearVelocityOfTheModel", testLinearVelocityOfTheModel},
    {"KeyColoursOfTheModel", testKeyColoursOfTheModel},
    {"TimeCorrection", testTimeCorrection},
};

const CoreTestSuite csKeybedVelocityTests = {"KeybedVelocity", casCases, CORE_TEST_COUNT(casCases)};
