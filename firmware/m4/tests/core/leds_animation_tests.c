/* The LED animations on layer 3 of the frame buffer, tick by tick. */
#include <stdbool.h>
#include <stddef.h>

#include "leds/leds_animations.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_mapping.h"
#include "tests/core/core_test.h"

/* Drives the LED animations one tick at a time and reads the resulting codes straight from the
   frame buffer, without converting them for the driver chips. A test starts an animation with its
   init call, advances it with vTicks and compares LEDs through uShown or vCheckBar. Tick counts
   add up within a test, so each check depends on the steps before it. */
static const LedsFrameEntry *psLayer(uint32_t uLayer) {
  const LedsFrameEntry *psFrame = NULL;
  (void)LEDs_FrameBuffer_eGetPtrFrame(uLayer, &psFrame);
  return psFrame;
}

/* Index of the first key LED; key k is at 76 + k. */
#define KEY_LED 76u
/* The level takes the low two bits and the colour the bits above: CODE(1, 2) is 6 and CODE(17, 0)
   is 68. */
#define CODE(colour, level) ((colour) * 4u + (level))

static uint8_t uShown(uint32_t uLed) { return psLayer(LEDS_ANIMATION_LAYER)[uLed].uCode; }

static void vTicks(uint32_t uCount) {
  for (uint32_t i = 0; i < uCount; i++) {
    LEDs_Animations_vStep();
  }
}

/* Spreads colours 1 to 16 over the keybed. Multiplying before the integer division keeps the
   steps: with 61 keys, key 30 gets 480 / 61 + 1 = 8 and key 60 gets 960 / 61 + 1 = 16. */
static uint32_t uKeyColour(uint32_t uKey) { return 16u * uKey / M4_LED_KEY_COUNT + 1u; }

static void testRainbowTableLightsWiredLedsInTwelveSteps(void) {
  uint32_t auPerStep[12] = {0};
  for (uint32_t i = 0; i < LEDS_RAINBOW_RECORDS; i++) {
    const LedsRainbowRecord *psRecord = &casLEDAnimationRainbow[i];
    CORE_CHECK(psRecord->uStep < 12u);
    /* Colour 0 is what the fade writes, so a record with it would never be seen to light. */
    CORE_CHECK(psRecord->uColour != 0u);
    LedsWiring sWiring;
    LEDs_Mapping_vDecode(LEDs_Mapping_psGetItem(psRecord->uLed), &sWiring);
    CORE_CHECK(sWiring.uKind != LEDS_KIND_NONE);
    auPerStep[psRecord->uStep]++;
  }
  for (uint32_t uStep = 0; uStep < 12u; uStep++) {
    CORE_CHECK(auPerStep[uStep] != 0u);
  }
}

/* The first wave on the 13th tick, then one every 13 ticks; two steps of
 * pause; the LEDs go dark in the same order. */
static void testRainbowWavesAndFade(void) {
  /* The checks take the first record as part of the first wave and the last record as part of the
     twelfth, so the table must keep its step order. */
  const LedsRainbowRecord *psFirst = &casLEDAnimationRainbow[0];
  const LedsRainbowRecord *psLast = &casLEDAnimationRainbow[LEDS_RAINBOW_RECORDS - 1u];
  LEDs_Animations_vInitRainbow();
  vTicks(12);
  CORE_CHECK_EQ(uShown(psFirst->uLed), 0);
  vTicks(1);
  CORE_CHECK_EQ(uShown(psFirst->uLed), CODE(psFirst->uColour, psFirst->uLevel));
  CORE_CHECK_EQ(psLayer(LEDS_ANIMATION_LAYER)[psFirst->uLed].uFlags, LEDS_FRAME_REDRAW);
  CORE_CHECK_EQ(uShown(psLast->uLed), 0);
  /* Eleven more waves bring the count to 13 x 12 = 156 ticks, when the last step lights. */
  vTicks(13u * 11u);
  CORE_CHECK_EQ(uShown(psLast->uLed), CODE(psLast->uColour, psLast->uLevel));
  vTicks(13u * 2u); /* the pause */
  CORE_CHECK_EQ(uShown(psFirst->uLed), CODE(psFirst->uColour, psFirst->uLevel));
  vTicks(13);
  /* Going dark clears the colour but keeps the level bits, so the code need not be 0. This is tick
     195, the fifteenth step: twelve waves, two of pause, then the first dark wave. */
  CORE_CHECK_EQ(uShown(psFirst->uLed), CODE(0u, psFirst->uLevel));
  CORE_CHECK_EQ(uShown(psLast->uLed), CODE(psLast->uColour, psLast->uLevel));
  vTicks(13u * 11u);
  CORE_CHECK_EQ(uShown(psLast->uLed), CODE(0u, psLast->uLevel));
  vTicks(13u * 40u); /* nothing more changes */
  CORE_CHECK_EQ(uShown(psFirst->uLed), CODE(0u, psFirst->uLevel));
}

static void vCheckBar(uint32_t uPosition) {
  for (uint32_t i = 0; i < LEDS_KNIGHT_RIDER_LENGTH; i++) {
    uint32_t uKey = uPosition + i;
    /* The level belongs to the place in the bar, the colour to the key, so colours stay put while
       the bar moves over them. */
    CORE_CHECK_EQ(uShown(KEY_LED + uKey), CODE(uKeyColour(uKey), cauModeKnightRider[i]));
  }
}

static void testKnightRiderRunsAndTurns(void) {
  /* The highest start position at which the whole bar still fits on the keys. */
  const uint32_t uLast = M4_LED_KEY_COUNT - LEDS_KNIGHT_RIDER_LENGTH;
  LEDs_Animations_vInitKnightRider();
  CORE_CHECK_EQ(uShown(0), CODE(17u, 0u));
  CORE_CHECK_EQ(uShown(25), CODE(17u, 0u));
  CORE_CHECK_EQ(uShown(48), CODE(17u, 0u));
  CORE_CHECK_EQ(uShown(26), 0);
  vCheckBar(0);
  CORE_CHECK_EQ(uShown(KEY_LED), CODE(1u, 0u));
  /* The bar moves on each fifth tick, so four ticks must leave it where it was. */
  vTicks(4);
  vCheckBar(0);
  vTicks(1);
  vCheckBar(1);
  CORE_CHECK_EQ(uShown(KEY_LED), 0);
  /* One move is already done, so uLast - 1 more reach the upper end. */
  vTicks(5u * (uLast - 1u));
  vCheckBar(uLast);
  CORE_CHECK_EQ(uShown(KEY_LED + M4_LED_KEY_COUNT - 1u), CODE(16u, cauModeKnightRider[LEDS_KNIGHT_RIDER_LENGTH - 1u]));
  CORE_CHECK_EQ(uShown(KEY_LED + uLast - 1u), 0);
  vTicks(5); /* the turn keeps the bar in place */
  vCheckBar(uLast);
  vTicks(5);
  vCheckBar(uLast - 1u);
  CORE_CHECK_EQ(uShown(KEY_LED + M4_LED_KEY_COUNT - 1u), 0);
  vTicks(5u * (uLast - 1u));
  vCheckBar(0);
  /* The lower end has no extra step: the next move already leads to position 1, unlike the turn at
     the top. */
  vTicks(5);
  vCheckBar(1);
}

static void testTestPatternCyclesThePalette(void) {
  LEDs_Animations_vInitTest();
  for (uint32_t uLed = 0; uLed < LEDS_COUNT; uLed++) {
    CORE_CHECK_EQ(uShown(uLed), 6);
  }
  vTicks(49);
  CORE_CHECK_EQ(uShown(KEY_LED), 6);
  vTicks(1);
  CORE_CHECK_EQ(uShown(KEY_LED), CODE(2u, 2u));
  CORE_CHECK_EQ(uShown(LEDS_COUNT - 1u), CODE(2u, 2u));
  /* Fifteen more changes after colour 2 wrap to colour 1, so the cycle has 16 colours and leaves
     out 0 and 17. */
  vTicks(50u * 15u);
  CORE_CHECK_EQ(uShown(0), CODE(1u, 2u));
}

static void testErrorPictureAndClearedLayers(void) {
  (void)LEDs_FrameBuffer_eUpdateSingle(5, 0x09, 0);
  (void)LEDs_FrameBuffer_eUpdateSingle(5, 0x09, 1);
  /* Starting the error picture also wipes the codes and redraw flags left on the lower layers,
     then fills its own layer with 4, which is colour 1 at level 0. */
  LEDs_Animations_vInitError();
  CORE_CHECK_EQ(psLayer(0)[5].uCode, 0);
  CORE_CHECK_EQ(psLayer(1)[5].uFlags, 0);
  for (uint32_t uLed = 0; uLed < LEDS_COUNT; uLed++) {
    CORE_CHECK_EQ(uShown(uLed), 4);
  }
  vTicks(100);
  CORE_CHECK_EQ(uShown(KEY_LED), 4);
  /* A new animation must not inherit the picture of the one before it. */
  LEDs_Animations_vInitRainbow();
  CORE_CHECK_EQ(uShown(KEY_LED), 0);
}

static const CoreTestCase casCases[] = {
    {"RainbowTableLightsWiredLedsInTwelveSteps", testRainbowTableLightsWiredLedsInTwelveSteps},
    {"RainbowWavesAndFade", testRainbowWavesAndFade},
    {"KnightRiderRunsAndTurns", testKnightRiderRunsAndTurns},
    {"TestPatternCyclesThePalette", testTestPatternCyclesThePalette},
    {"ErrorPictureAndClearedLayers", testErrorPictureAndClearedLayers},
};

const CoreTestSuite csLedsAnimationTests = {"LedsAnimations", casCases, CORE_TEST_COUNT(casCases)};
