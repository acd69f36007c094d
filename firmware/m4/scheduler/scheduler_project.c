/*
 * Ties the scheduler to three hardware timers: each tick interrupt looks at one table slot and
 * posts SCH_SIGNAL_TICK to the priority stored there, if any. SchProj_vInit must name the timers
 * before SchProj_vStart uses them. The watchdog timer is started by SchProj_vResetTimerWatchdog
 * and not by SchProj_vStart, so start-up time before the first such call is not counted.
 */
#include "scheduler/scheduler_project.h"

/* 20,889 counts of the 104.44 MHz APB3 clock: 200 us. */
#define SCH_PROJ_TIMER_PERIOD 20888u
#define SCH_PROJ_STATS_PERIOD 0xFFFFu
#define SCH_PROJ_STATS_PULSE 0x8000u

static PortTimer eTimerTick;
static PortTimer eTimerWatchdog;
static PortTimer eTimerStats;
static uint8_t aeTableTaskTick[SCH_PROJ_TICK_SLOTS];
static uint32_t uTaskTickCounter;
static uint32_t uCountWatchdogViolations;

void SchProj_vResetState(void) {
  for (uint32_t i = 0; i < SCH_PROJ_TICK_SLOTS; i++) {
    aeTableTaskTick[i] = 0;
  }
  uTaskTickCounter = 0;
  uCountWatchdogViolations = 0;
}

void SchProj_vInit(PortTimer eTick, PortTimer eWatchdog, PortTimer eStats) {
  eTimerTick = eTick;
  eTimerWatchdog = eWatchdog;
  eTimerStats = eStats;
}

void SchProj_vStart(void) {
  Port_vTimerStartPwm(eTimerStats, SCH_PROJ_STATS_PERIOD, SCH_PROJ_STATS_PULSE, false);
  Port_vTimerStartPwm(eTimerTick, SCH_PROJ_TIMER_PERIOD, 1u, true);
}

void SchProj_vStop(void) {
  Port_vTimerStop(eTimerStats);
  Port_vTimerStop(eTimerTick);
}

SchResult SchProj_eRegisterTaskTick(uint32_t uPriority, uint32_t uSlot) {
  if (uPriority < 1u || uPriority > M4_SCH_PRIO_MAX || uSlot >= SCH_PROJ_TICK_SLOTS) {
    return SCH_E_TICK_SLOT;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  SchResult eResult = SCH_E_TICK_SLOT;
  /* 0 marks a free slot, which works because priorities start at 1; the first claim keeps the
     slot. */
  if (aeTableTaskTick[uSlot] == 0u) {
    aeTableTaskTick[uSlot] = (uint8_t)uPriority;
    eResult = SCH_OK;
  }
  Port_vIrqRestore(uMask);
  return eResult;
}

void SchProj_vResetTimerWatchdog(void) {
  Port_vTimerStartTimeout(eTimerWatchdog, SCH_PROJ_TIMER_PERIOD, SCH_PROJ_TIMER_PERIOD);
}

void SchProj_vTaskIdle(void) {
  /* Sch_vSchedule must be entered with interrupts off. Tasks that an interrupt only marked ready
     can run from here. */
  Port_vIrqDisable();
  Sch_vSchedule();
  Port_vIrqEnable();
}

void SchProj_vTaskTickTimerCallback(PortTimer eTimer) {
  if (eTimer != eTimerTick) {
    return;
  }
  uint32_t uPriority = aeTableTaskTick[uTaskTickCounter];
  if (uPriority != 0u) {
    /* A task with any event still queued misses this tick. */
    (void)Sch_ePostEventIfIdle(uPriority, SCH_SIGNAL_TICK, 0);
  }
  /* Slot 49 is followed by 0. A task holding slots 0 and 25 is ticked every 5 ms. */
  uTaskTickCounter = (uTaskTickCounter + 1u) % SCH_PROJ_TICK_SLOTS;
}

void SchProj_vWatchdogTimerCallback(PortTimer eTimer) {
  if (eTimer == eTimerWatchdog) {
    uCountWatchdogViolations++;
  }
}

uint32_t SchProj_uGetCountWatchdogViolations(void) { return uCountWatchdogViolations; }
