/*
 * The scheduler's board side: the tick timer that hands selected tasks a
 * tick in one of 50 slots of 200 us (each slot comes back every 10 ms), the
 * watchdog that counts idle loops that did not come back in time, and the
 * statistics counter.
 */
#ifndef SCHEDULER_PROJECT_H
#define SCHEDULER_PROJECT_H

#include <stdint.h>

#include "port/port.h"
#include "scheduler/scheduler_core.h"

#define SCH_PROJ_TICK_SLOTS 50u

/* Puts the tick table and the watchdog count into their reset state. */
void SchProj_vResetState(void);

void SchProj_vInit(PortTimer eTimerTick, PortTimer eTimerWatchdog, PortTimer eTimerStats);
void SchProj_vStart(void);
void SchProj_vStop(void);

/* Claims a tick slot (0..49) for a priority; several slots are allowed. */
SchResult SchProj_eRegisterTaskTick(uint32_t uPriority, uint32_t uSlot);

/* Idle callback of the main stage: restarts the watchdog timer. */
void SchProj_vResetTimerWatchdog(void);
/* Idle slot 0: runs the scheduler with interrupts disabled. */
void SchProj_vTaskIdle(void);

/* Timer callbacks from the port; each acts only for its own timer. */
void SchProj_vTaskTickTimerCallback(PortTimer eTimer);
void SchProj_vWatchdogTimerCallback(PortTimer eTimer);

/* How often the idle loop failed to come back within 200 us. */
uint32_t SchProj_uGetCountWatchdogViolations(void);

#endif
