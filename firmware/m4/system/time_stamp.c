#include "system/time_stamp.h"

#include "port/port.h"

/* The SysTick counts down 208,880 times a millisecond at 208.88 MHz, 4.78 ns
 * a count (153 / 32). Values from this one down to 0 map to 0 .. 998,693 ns;
 * the two counts right after the reload lie above it and give 0 rather than
 * wrapping around. */
#define TIME_STAMP_SYSTICK_ZERO_NS 208877u

uint32_t TimeStamp_uNanosecondsFromSysTick(uint32_t uSysTickValue) {
  if (uSysTickValue >= TIME_STAMP_SYSTICK_ZERO_NS) {
    return 0u;
  }
  return (153u * (TIME_STAMP_SYSTICK_ZERO_NS - uSysTickValue)) / 32u;
}

uint32_t HAL_GetTickWithNanoseconds(uint32_t *puNanoseconds) {
  uint32_t uFirst;
  uint32_t uTick;
  uint32_t uSecond;
  do { /* a reload between the two reads means the tick may belong to either */
    uFirst = Port_uGetSysTickValue();
    uTick = Port_uGetTickMs();
    uSecond = Port_uGetSysTickValue();
  } while (uFirst < uSecond);
  *puNanoseconds = TimeStamp_uNanosecondsFromSysTick(uSecond);
  return uTick;
}
