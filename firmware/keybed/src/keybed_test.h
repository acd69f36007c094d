/*
 * The keybed self test of operating mode 3: each of the 38 lines of the key
 * matrix and the pressure inputs is driven low in turn, one per loop cycle,
 * while every other line must still read high. It runs once per power-up and
 * ends by restoring the pins' start-up set-up.
 */
#ifndef KEYBED_KEYBED_TEST_H
#define KEYBED_KEYBED_TEST_H

#include <stdint.h>

#include "kb_hal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KEYBED_TEST_PINS 38u

/* Values of REG_TEST_STATE. */
#define KEYBED_TEST_NOT_STARTED 0u
#define KEYBED_TEST_RUNNING 1u
#define KEYBED_TEST_FINISHED 2u

#define KEYBED_TEST_FAILURE 0xFFu

typedef struct {
    Hal_ePort ePort;
    uint32_t uPin;
    uint32_t uPull; /* Hal_ePull during the test */
    uint32_t uId;   /* its low byte is what REG_TEST_FAILED_PIN reports */
} KeybedTest_Pin_t;

typedef void (*KeybedTest_pfnComplete)(void);

extern const KeybedTest_Pin_t asGPIOPinsTest[KEYBED_TEST_PINS];
extern const KeybedTest_Pin_t *psPinUnderTest;
extern KeybedTest_pfnComplete pvCallbackTestCompleteLocal;
extern uint32_t uCounterTestFail; /* faulty readings since power-up; for diagnosis */

void KeybedTest_vInit(KeybedTest_pfnComplete pfnComplete);

/* One step: the set-up, then one line per call. */
void KeybedTest_vService(void);

#ifdef __cplusplus
}
#endif

#endif
