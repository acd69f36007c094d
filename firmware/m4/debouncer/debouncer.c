/*
 * Moves a level between 0 and a maximum by one step per sample and switches the state only when an
 * end is reached. Separate step sizes for each state and direction set how quickly a change is
 * accepted and how strongly contrary samples count. Init clears the callbacks, so they have to be
 * assigned after it.
 */
#include "debouncer/debouncer.h"

#include <stddef.h>

#define DEBOUNCER_RELEASED 0u
#define DEBOUNCER_PRESSED 1u

uint8_t Debouncer_eInit(Debouncer *psDebouncer, const DebouncerConfig *psConfig) {
  /* These three values must not be 0: without a range or a step towards the other end, the state
     could not change properly. The two steps back may be 0, and contrary samples then leave the
     level where it is. */
  if (psConfig->uLevelMax == 0u || psConfig->uRiseWhileReleased == 0u || psConfig->uFallWhilePressed == 0u ||
      psConfig->uStateInitial > DEBOUNCER_PRESSED) {
    return 1;
  }
  *psDebouncer = (Debouncer){
      .uLevel = psConfig->uStateInitial == DEBOUNCER_PRESSED ? psConfig->uLevelMax : 0u,
      .uLevelMax = psConfig->uLevelMax,
      .uRiseWhileReleased = psConfig->uRiseWhileReleased,
      .uFallWhileReleased = psConfig->uFallWhileReleased,
      .uFallWhilePressed = psConfig->uFallWhilePressed,
      .uRiseWhilePressed = psConfig->uRiseWhilePressed,
      .uState = psConfig->uStateInitial,
  };
  return 0;
}

/* Sums are taken in full width: an 8-bit sum would wrap below the maximum
 * for large steps and never press. */
static void vRise(Debouncer *psDebouncer) {
  if (psDebouncer->uLevel == psDebouncer->uLevelMax) {
    return;
  }
  /* With maximum 10 and step 4, the level goes 4, 8 and then 10 instead of 12, and the third
     sample presses. */
  if (psDebouncer->uState == DEBOUNCER_RELEASED) {
    uint32_t uLevel = (uint32_t)psDebouncer->uLevel + psDebouncer->uRiseWhileReleased;
    if (uLevel < psDebouncer->uLevelMax) {
      psDebouncer->uLevel = (uint8_t)uLevel;
      return;
    }
    psDebouncer->uLevel = psDebouncer->uLevelMax;
    psDebouncer->uState = DEBOUNCER_PRESSED;
    /* Level and state are already updated when the callback runs, and it runs once per change. */
    if (psDebouncer->pfPressed != NULL) {
      psDebouncer->pfPressed();
    }
    return;
  }
  uint32_t uLevel = (uint32_t)psDebouncer->uLevel + psDebouncer->uRiseWhilePressed;
  psDebouncer->uLevel = uLevel < psDebouncer->uLevelMax ? (uint8_t)uLevel : psDebouncer->uLevelMax;
}

static void vFall(Debouncer *psDebouncer) {
  if (psDebouncer->uLevel == 0u) {
    return;
  }
  if (psDebouncer->uState == DEBOUNCER_RELEASED) {
    psDebouncer->uLevel = psDebouncer->uLevel > psDebouncer->uFallWhileReleased
                              ? (uint8_t)(psDebouncer->uLevel - psDebouncer->uFallWhileReleased)
                              : 0u;
    return;
  }
  /* Comparing first keeps the subtraction below from wrapping. From 10 with step 3 the level goes
     7, 4, 1, and the fourth 0-sample releases. */
  if (psDebouncer->uLevel <= psDebouncer->uFallWhilePressed) {
    psDebouncer->uLevel = 0;
    psDebouncer->uState = DEBOUNCER_RELEASED;
    if (psDebouncer->pfReleased != NULL) {
      psDebouncer->pfReleased();
    }
    return;
  }
  psDebouncer->uLevel = (uint8_t)(psDebouncer->uLevel - psDebouncer->uFallWhilePressed);
}

uint8_t Debouncer_eUpdate(Debouncer *psDebouncer, uint8_t uSample) {
  if (uSample == 1u) {
    vRise(psDebouncer);
  } else if (uSample == 0u) {
    vFall(psDebouncer);
  }
  return psDebouncer->uState;
}
