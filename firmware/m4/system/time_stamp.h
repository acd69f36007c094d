#ifndef TIME_STAMP_H
#define TIME_STAMP_H

#include <stdint.h>

/* Returns the millisecond tick and writes the nanoseconds within that
 * millisecond, from the SysTick counter (self-test replies). */
uint32_t HAL_GetTickWithNanoseconds(uint32_t *puNanoseconds);

/* Nanoseconds elapsed in the current millisecond for a SysTick value. */
uint32_t TimeStamp_uNanosecondsFromSysTick(uint32_t uSysTickValue);

#endif
