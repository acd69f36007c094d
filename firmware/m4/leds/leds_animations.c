/*
 * Plays one LED animation at a time by writing colour codes to its frame-buffer layer. An init
 * function clears the buffer, installs a step function and, except for the rainbow, draws the
 * first picture; each tick then calls that step, which acts only when its period has passed. The
 * counters and direction are shared by the animations, so starting one ends the other.
 */
#include "leds/leds_animations.h"

#include <stdbool.h>
#include <stddef.h>

#include "config/m4_model.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_model_tables.h"
#include "routing/routing_indicators.h"

#define LEDS_FIRST_KEY_LED 76u
#define LEDS_PALETTE_COLOURS 16u
/* Four levels per colour: colour 17 at level 0 is 68. A level above 3 would run into the next
   colour. */
#define LEDS_CODE(colour, level) (uint8_t)((colour) * 4u + (level))
#define LEDS_WHITE 17u

#define LEDS_RAINBOW_TICKS 13u
#define LEDS_RAINBOW_PAUSE_STEP 13u
#define LEDS_KNIGHT_RIDER_TICKS 5u
#define LEDS_TEST_TICKS 50u
#define LEDS_TEST_LEVEL 2u
#define LEDS_ERROR_CODE LEDS_CODE(1u, 0u)
#define LEDS_KNIGHT_RIDER_LAST (M4_LED_KEY_COUNT - LEDS_KNIGHT_RIDER_LENGTH)

typedef enum {
  LEDS_DIRECTION_APPEAR, /* rainbow; the knight rider's forward */
  LEDS_DIRECTION_FADE,   /* rainbow; the knight rider's backward */
} LedsDirection;

typedef struct {
  void (*pfStep)(void);
  /* Meaning depends on the step: the rainbow's step number, the bar's position or the number of
     test colours shown. */
  uint32_t uCounterMain;
  uint32_t uCounterSub;
  LedsDirection eDirection;
} LedsAnimationState;

static LedsAnimationState sAnimation;

static void vSet(uint32_t uLed, uint8_t uCode) {
  (void)ROUTING_INDICATORS_eUpdateSingle(uLed, uCode, LEDS_ANIMATION_LAYER);
}

static void vStart(void (*pfStep)(void)) {
  /* Clears the whole buffer, so an init function must draw after this call. */
  LEDs_FrameBuffer_vClear();
  sAnimation = (LedsAnimationState){pfStep, 0u, 0u, LEDS_DIRECTION_APPEAR};
}

/* True on every uPeriod-th tick. */
static bool bDue(uint32_t uPeriod) {
  sAnimation.uCounterSub++;
  if (sAnimation.uCounterSub < uPeriod) {
    return false;
  }
  sAnimation.uCounterSub = 0;
  return true;
}

static void vStepRainbow(void) {
  if (!bDue(LEDS_RAINBOW_TICKS)) {
    return;
  }
  bool bAppear = sAnimation.eDirection == LEDS_DIRECTION_APPEAR;
  for (uint32_t i = 0; i < LEDS_RAINBOW_RECORDS; i++) {
    const LedsRainbowRecord *psRecord = &casLEDAnimationRainbow[i];
    /* The whole table is scanned, so several LEDs can change in one step. */
    if (psRecord->uStep == sAnimation.uCounterMain) {
      vSet(psRecord->uLed, LEDS_CODE(bAppear ? psRecord->uColour : 0u, psRecord->uLevel));
    }
  }
  /* Step 13 is drawn before the restart: steps 0 to 13 appear, then the same records are replayed
     from 0 with colour 0. */
  if (bAppear && sAnimation.uCounterMain == LEDS_RAINBOW_PAUSE_STEP) {
    sAnimation.uCounterMain = 0;
    sAnimation.eDirection = LEDS_DIRECTION_FADE;
  } else if (sAnimation.uCounterMain != UINT32_MAX) {
    sAnimation.uCounterMain++;
  }
}

void LEDs_Animations_vInitRainbow(void) { vStart(vStepRainbow); }

/* A key's colour follows its place: 1 at the low end to 16 at the high end. */
static uint8_t uKeyColour(uint32_t uKey) { return (uint8_t)(LEDS_PALETTE_COLOURS * uKey / M4_LED_KEY_COUNT + 1u); }

static void vDrawBar(uint32_t uPosition) {
  for (uint32_t i = 0; i < LEDS_KNIGHT_RIDER_LENGTH; i++) {
    vSet(LEDS_FIRST_KEY_LED + uPosition + i, LEDS_CODE(uKeyColour(uPosition + i), cauModeKnightRider[i]));
  }
}

static void vStepKnightRider(void) {
  if (!bDue(LEDS_KNIGHT_RIDER_TICKS)) {
    return;
  }
  uint32_t uPosition = sAnimation.uCounterMain;
  if (sAnimation.eDirection == LEDS_DIRECTION_APPEAR) {
    uPosition++;
    /* Turning at the high end draws the last position a second time; at the low end position 0 is
       drawn once. */
    if (uPosition == LEDS_KNIGHT_RIDER_LAST + 1u) {
      sAnimation.eDirection = LEDS_DIRECTION_FADE;
      uPosition = LEDS_KNIGHT_RIDER_LAST;
    }
  } else {
    uPosition--;
    if (uPosition == 0u) {
      sAnimation.eDirection = LEDS_DIRECTION_APPEAR;
    }
  }
  sAnimation.uCounterMain = uPosition;
  vDrawBar(uPosition);
  /* The bar moves one key per step, so clearing one LED behind it is enough. At position 0 the LED
     below is not a key's. */
  if (uPosition > 0u) {
    vSet(LEDS_FIRST_KEY_LED + uPosition - 1u, 0u);
  }
  if (uPosition <= LEDS_KNIGHT_RIDER_LAST) {
    vSet(LEDS_FIRST_KEY_LED + uPosition + LEDS_KNIGHT_RIDER_LENGTH, 0u);
  }
}

void LEDs_Animations_vInitKnightRider(void) {
  vStart(vStepKnightRider);
  vDrawBar(0u);
  vSet(LEDS_FIRST_KEY_LED + LEDS_KNIGHT_RIDER_LENGTH, 0u);
  /* Inclusive LED ranges. The steps write from LED 76 upwards, so these stay lit as set here. */
  static const struct {
    uint8_t uFirst;
    uint8_t uLast;
  } casButtons[] = {{0, 25}, {46, 48}};
  for (uint32_t r = 0; r < sizeof casButtons / sizeof casButtons[0]; r++) {
    for (uint32_t uLed = casButtons[r].uFirst; uLed <= casButtons[r].uLast; uLed++) {
      vSet(uLed, LEDS_CODE(LEDS_WHITE, 0u));
    }
  }
}

static void vStepTest(void) {
  if (!bDue(LEDS_TEST_TICKS)) {
    return;
  }
  /* Counted before drawing: init shows colour 1, the first step colour 2, the fifteenth 16 and the
     next 1 again. */
  sAnimation.uCounterMain++;
  (void)ROUTING_INDICATORS_eUpdateAll(
      LEDS_CODE(sAnimation.uCounterMain % LEDS_PALETTE_COLOURS + 1u, LEDS_TEST_LEVEL), LEDS_ANIMATION_LAYER);
}

void LEDs_Animations_vInitTest(void) {
  vStart(vStepTest);
  (void)ROUTING_INDICATORS_eUpdateAll(LEDS_CODE(1u, LEDS_TEST_LEVEL), LEDS_ANIMATION_LAYER);
}

void LEDs_Animations_vInitError(void) {
  /* No step function, so the picture stands until another animation starts or the buffer changes. */
  vStart(NULL);
  (void)ROUTING_INDICATORS_eUpdateAll(LEDS_ERROR_CODE, LEDS_ANIMATION_LAYER);
}

void LEDs_Animations_vStep(void) {
  if (sAnimation.pfStep != NULL) {
    sAnimation.pfStep();
  }
}

/* Stops the stepping but leaves the last picture in the frame buffer. */
void LEDs_Animations_vResetState(void) { sAnimation = (LedsAnimationState){NULL, 0u, 0u, LEDS_DIRECTION_APPEAR}; }
