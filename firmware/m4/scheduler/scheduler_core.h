/*
 * Run-to-completion priority scheduler: up to M4_SCH_PRIO_MAX tasks, each a
 * function handed one event at a time from its own queue. A higher number is
 * a higher priority; a post from thread mode to a priority above the running
 * one dispatches it inside the post. Idle callbacks run in the idle loop.
 * Every structure changes with interrupts disabled; task functions run with
 * interrupts enabled. Only the post functions may be called from interrupts.
 */
#ifndef SCHEDULER_CORE_H
#define SCHEDULER_CORE_H

#include <stdint.h>

#include "config/m4_model.h"
#include "system/compiler.h"

/* Signals that mean the same in every task; a module's own start at 3. */
#define SCH_SIGNAL_INIT 0u
#define SCH_SIGNAL_RESET 1u
#define SCH_SIGNAL_TICK 2u

/* Context numbers (uPrioTaskCurrent) and statistics indices. */
#define SCH_CTX_IDLE 0u
#define SCH_CTX_STARTUP (M4_SCH_PRIO_MAX + 1u)
#define SCH_CTX_IRQ_FIRST (M4_SCH_PRIO_MAX + 2u) /* + PortIrq */
#define SCH_STATS_COUNT (M4_SCH_PRIO_MAX + 19u)
/* The mutex ceiling of the streams: above every task. */
#define SCH_MUTEX_CEILING_STREAMS (M4_SCH_PRIO_MAX + 1u)

#define SCH_IDLE_SLOTS 16u

typedef struct {
  uint32_t uSignal;
  uint32_t uValue; /* a number or a pointer, by signal */
} SchEvent;

/* The event stays in its queue slot until the function returns. */
typedef void (*SchTaskFunction)(SchEvent *psEvent);
typedef void (*SchIdleCallback)(void);

/* Run-time statistics of one context, read byte for byte by the host. */
typedef struct {
  uint32_t uRuns;
  uint32_t uTimeTotal;
  uint16_t uStampStart;
  uint16_t uTimeRun;
  uint16_t uTimeLongest;
  uint16_t uFailedPosts;
} SchStatsRecord;

typedef enum {
  SCH_OK = 0,
  SCH_E_PRIORITY = 1,       /* priority outside 1..M4_SCH_PRIO_MAX at creation */
  SCH_E_NULL_TASK = 2,
  SCH_E_NULL_QUEUE = 3,
  SCH_E_QUEUE_LENGTH = 4,   /* queue length 0 */
  SCH_E_NO_TASK = 5,        /* no task at that priority */
  SCH_E_NOT_IDLE = 6,       /* post-if-idle found events queued */
  SCH_E_QUEUE_FULL = 7,     /* event dropped, logged and counted */
  SCH_E_IDLE_FULL = 8,      /* all idle slots taken */
  SCH_E_IDLE_TWICE = 9,     /* already an idle callback */
  SCH_E_IDLE_UNKNOWN = 10,  /* not an idle callback */
  SCH_E_TICK_SLOT = 11,     /* tick slot invalid or taken, or priority invalid */
  SCH_E_STATS_INDEX = 12,
} SchResult;

/* Puts the scheduler into its reset state (start-up context, no tasks,
 * SchProj_vTaskIdle in idle slot 0, statistics zero). */
void Sch_vInit(void);

SchResult Sch_eCreateTask(SchTaskFunction pfTask, uint32_t uPriority, SchEvent *psQueue, uint32_t uLength,
                          uint32_t uInitSignal, uint32_t uInitValue);
SchResult Sch_ePostEvent(uint32_t uPriority, uint32_t uSignal, uint32_t uValue);
SchResult Sch_ePostEventIfIdle(uint32_t uPriority, uint32_t uSignal, uint32_t uValue);
uint32_t Sch_uGetLevelQueue(uint32_t uPriority);

void Sch_vLockTask(uint32_t uPriority);
void Sch_vUnlockTask(uint32_t uPriority);
uint8_t Sch_eGetStatusLockTask(uint32_t uPriority);

/* Raises the ceiling to uCeiling if higher; returns the previous one. */
uint32_t Sch_uLockMutex(uint32_t uCeiling);
void Sch_vUnlockMutex(uint32_t uPrevious);

SchResult Sch_eRegisterCallbackIdle(SchIdleCallback pfCallback);
SchResult Sch_eDeRegisterCallbackIdle(SchIdleCallback pfCallback);

/* Dispatches every ready task above the current context and the mutex
 * ceiling; entered and left with interrupts disabled. */
void Sch_vSchedule(void);

/* Starts the timers and runs the idle loop; never returns. */
M4_NORETURN void Sch_vRun(void);
/* The two halves of Sch_vRun, for the simulator's own loop. */
void Sch_vRunStart(void);
void Sch_vRunIdlePass(void);

/* Interrupt wrappers only. */
uint32_t Sch_uGetPrioTaskCurrent(void);
void Sch_vSetPrioTaskCurrent(uint32_t uContext);
void Sch_vUpdateStatsPreempt(void);
void Sch_vUpdateStatsEnter(void);
void Sch_vUpdateStatsExit(void);
void Sch_vUpdateStatsRestore(void);

SchResult Sch_eGetPtrStats(uint32_t uIndex, SchStatsRecord **ppsRecord, uint32_t *puSize);
void Sch_vResetStatsAll(void);

#endif
