/*
 * Integrating debouncer with hysteresis: turns a noisy two-valued input,
 * sampled at a fixed rate, into a stable pressed or released state. The level
 * rises with 1-samples and falls with 0-samples; the state changes only at
 * the ends of its range.
 */
#ifndef DEBOUNCER_H
#define DEBOUNCER_H

#include <stdint.h>

typedef struct {
  uint8_t uLevelMax;           /* not 0 */
  uint8_t uRiseWhileReleased;  /* not 0 */
  uint8_t uFallWhileReleased;
  uint8_t uFallWhilePressed;   /* not 0 */
  uint8_t uRiseWhilePressed;
  uint8_t uStateInitial;       /* 0 released, 1 pressed */
} DebouncerConfig;

typedef struct {
  void (*pfPressed)(void);
  void (*pfReleased)(void);
  uint8_t uLevel;
  uint8_t uLevelMax;
  uint8_t uRiseWhileReleased;
  uint8_t uFallWhileReleased;
  uint8_t uFallWhilePressed;
  uint8_t uRiseWhilePressed;
  uint8_t uState;
} Debouncer;

/* 0, or 1 for an invalid configuration. Clears both callbacks. */
uint8_t Debouncer_eInit(Debouncer *psDebouncer, const DebouncerConfig *psConfig);
/* The state after this sample; a sample other than 0 or 1 changes nothing. */
uint8_t Debouncer_eUpdate(Debouncer *psDebouncer, uint8_t uSample);

#endif
