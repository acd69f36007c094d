/*
 * Cortex-M4 core facilities shared by the boards: SysTick, NVIC and system
 * exception priorities. The board side supplies the core clock and its
 * interrupt numbers.
 */
#ifndef CORTEXM_H
#define CORTEXM_H

#include <stdint.h>

/* The 1 ms SysTick from the given core clock; its interrupt at uPriority. */
void CortexM_vStartSysTick(uint32_t uCoreClockHz, uint32_t uPriority);
/* All four priority bits pre-empt; faults, SVCall, debug monitor and SysTick
 * at 1; PendSV at 15 (the lowest). */
void CortexM_vInitExceptionPriorities(void);
void CortexM_vEnableIrq(uint32_t uIrqNumber, uint32_t uPriority);
void CortexM_vDisableIrq(uint32_t uIrqNumber);

#endif
