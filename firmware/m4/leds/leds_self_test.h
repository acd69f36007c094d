/*
 * The driver chips' open and short test, run by the LED task while paused:
 * one result byte per wiring entry (190 LEDs, then the 24 twins); a set bit
 * is a fault: bit 0 single-colour LED short, bits 1-3 RGB LED short on red,
 * green, blue, bit 4 single-colour LED open, bits 5-7 RGB LED open on red,
 * green, blue.
 */
#ifndef LEDS_SELF_TEST_H
#define LEDS_SELF_TEST_H

#include <stdint.h>

#include "leds/leds_model_tables.h"

#define LEDS_SELF_TEST_RESULTS (LEDS_COUNT + LEDS_TWIN_COUNT)
#define LEDS_SELF_TEST_STATE_READABLE 0u
#define LEDS_SELF_TEST_STATE_RUNNING 1u

#define LEDS_FAULT_SINGLE_SHORT 0x01u
#define LEDS_FAULT_RGB_SHORT_RED 0x02u
#define LEDS_FAULT_SINGLE_OPEN 0x10u
#define LEDS_FAULT_RGB_OPEN_RED 0x20u

/* Re-initialises the chips, then the open test and the short test. The
 * test busy-waits about 1 ms per scan line. */
void LEDs_SelfTest_vRun(void);
/* The 214 result bytes, their length and the result state (1 while the test
 * has produced no results, 0 when they are readable); 0. */
int32_t LEDs_SelfTest_iGetResult(const uint8_t **ppuResult, uint32_t *puLength, uint32_t *puState);

void LEDs_SelfTest_vResetState(void);

#endif
