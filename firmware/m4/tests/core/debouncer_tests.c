/* The debouncer with the buttons' configuration and at its limits. */
#include "debouncer/debouncer.h"
#include "tests/core/core_test.h"

/* The level runs from 0 to 20, gains 2 on a one and loses 1 on a zero, and the button starts
   released. */
static const DebouncerConfig csButtons = {20, 2, 1, 1, 2, 0};

static uint32_t uPresses;
static uint32_t uReleases;
static void vPressed(void) { uPresses++; }
static void vReleased(void) { uReleases++; }

/* Feeds samples; returns the 1-based sample at which the state first became
 * uWanted, or 0. */
static uint32_t uFeedUntil(Debouncer *psDebouncer, const uint8_t *puSamples, uint32_t uCount, uint8_t uWanted) {
  for (uint32_t i = 0; i < uCount; i++) {
    if (Debouncer_eUpdate(psDebouncer, puSamples[i]) == uWanted) {
      /* Feeding stops here, so later samples of the array do not reach the debouncer. */
      return i + 1u;
    }
  }
  return 0;
}

static Debouncer sButton;

static void vStartButton(void) {
  uPresses = 0;
  uReleases = 0;
  (void)Debouncer_eInit(&sButton, &csButtons);
  /* The callbacks are set after the initialisation because it clears them; set earlier, they would
     be lost and both counters would stay 0. */
  sButton.pfPressed = vPressed;
  sButton.pfReleased = vReleased;
}

static void testTenOnesPressAndTwentyZerosRelease(void) {
  vStartButton();
  uint8_t auOnes[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  uint8_t auZeros[24] = {0};
  for (uint32_t i = 0; i < 9u; i++) {
    CORE_CHECK_EQ(Debouncer_eUpdate(&sButton, 1), 0);
    CORE_CHECK_EQ(sButton.uLevel, 2u * (i + 1u));
  }
  CORE_CHECK_EQ(Debouncer_eUpdate(&sButton, 1), 1);
  CORE_CHECK_EQ(sButton.uLevel, 20);
  /* Twelve more ones would add 24 if the level were not held at 20. The release after exactly 20
     zeros, checked next, would then come too late. */
  CORE_CHECK_EQ(uFeedUntil(&sButton, auOnes, 12, 0), 0); /* stays pressed at the top */
  CORE_CHECK_EQ(uFeedUntil(&sButton, auZeros, 24, 0), 20);
  CORE_CHECK_EQ(uPresses, 1);
  CORE_CHECK_EQ(uReleases, 1);
}

static void testAlternatingSamplesPressAtThe37th(void) {
  vStartButton();
  uint8_t auAlternating[40];
  for (uint32_t i = 0; i < 40u; i++) {
    auAlternating[i] = (uint8_t)(i % 2u == 0u);
  }
  /* Each pair of a one and a zero gains 1, so 36 samples reach level 18, and the one at sample 37
     lifts it to 20. */
  CORE_CHECK_EQ(uFeedUntil(&sButton, auAlternating, 40, 1), 37);
  CORE_CHECK_EQ(uPresses, 1);
}

static void testOtherSamplesChangeNothing(void) {
  vStartButton();
  (void)Debouncer_eUpdate(&sButton, 1);
  CORE_CHECK_EQ(Debouncer_eUpdate(&sButton, 2), 0);
  CORE_CHECK_EQ(Debouncer_eUpdate(&sButton, 0xFF), 0);
  /* The level is checked too, because a sample counted as a one or a zero could move it without
     changing the state. */
  CORE_CHECK_EQ(sButton.uLevel, 2);
}

static void testReleaseWithoutCallback(void) {
  static const DebouncerConfig csPressed = {3, 1, 1, 3, 1, 1};
  /* Left uninitialised, so the null check below shows that the initialisation itself clears the
     callback. The fall step of 3 equals the maximum, so a single zero releases and meets the
     missing callback. */
  Debouncer sDebouncer;
  CORE_CHECK_EQ(Debouncer_eInit(&sDebouncer, &csPressed), 0);
  CORE_CHECK_EQ(sDebouncer.uLevel, 3);
  CORE_CHECK(sDebouncer.pfReleased == 0);
  CORE_CHECK_EQ(Debouncer_eUpdate(&sDebouncer, 0), 0);
}

static void testLargeStepsDoNotWrap(void) {
  static const DebouncerConfig csCoarse = {250, 200, 1, 1, 200, 0};
  Debouncer sDebouncer;
  (void)Debouncer_eInit(&sDebouncer, &csCoarse);
  /* The first step gives 200, still below 250, so the state stays released. */
  CORE_CHECK_EQ(Debouncer_eUpdate(&sDebouncer, 1), 0);
  CORE_CHECK_EQ(Debouncer_eUpdate(&sDebouncer, 1), 1); /* 400 would wrap to 144 in 8 bits */
  CORE_CHECK_EQ(sDebouncer.uLevel, 250);
}

static void testInvalidConfigurations(void) {
  static const DebouncerConfig casInvalid[] = {
      {0, 2, 1, 1, 2, 0},  /* maximum 0 */
      {20, 0, 1, 1, 2, 0}, /* released rise step 0 */
      {20, 2, 1, 0, 2, 0}, /* pressed fall step 0 */
      {20, 2, 1, 1, 2, 2}, /* initial state */
  };
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casInvalid); i++) {
    Debouncer sDebouncer;
    /* Each row breaks a single rule and is otherwise the buttons' valid configuration, so a
       refusal can be traced to that value. */
    CORE_CHECK_EQ(Debouncer_eInit(&sDebouncer, &casInvalid[i]), 1);
  }
}

static const CoreTestCase casCases[] = {
    {"TenOnesPressAndTwentyZerosRelease", testTenOnesPressAndTwentyZerosRelease},
    {"AlternatingSamplesPressAtThe37th", testAlternatingSamplesPressAtThe37th},
    {"OtherSamplesChangeNothing", testOtherSamplesChangeNothing},
    {"ReleaseWithoutCallback", testReleaseWithoutCallback},
    {"LargeStepsDoNotWrap", testLargeStepsDoNotWrap},
    {"InvalidConfigurations", testInvalidConfigurations},
};

const CoreTestSuite csDebouncerTests = {"Debouncer", casCases, CORE_TEST_COUNT(casCases)};
