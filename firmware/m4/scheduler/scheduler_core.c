/*
 * Runs tasks as plain function calls on the stack of whoever dispatches them. A post fills the
 * target's ring queue, marks it ready and, outside interrupts, calls Sch_vSchedule, which runs the
 * task if its priority is above both the current context and the mutex ceiling. uFlagsTaskReady
 * holds one bit per ready priority and uPrioTaskNext caches the highest, so the two must change
 * together with interrupts off. Sch_vInit comes first because it clears the task table;
 * Sch_vRunStart later switches to the idle context, which lets queued start-up posts run.
 */
#include "scheduler/scheduler_core.h"

#include <stdbool.h>
#include <stddef.h>

#include "port/port.h"
#include "scheduler/scheduler_project.h"
#include "system/trace_log.h"

_Static_assert(sizeof(SchEvent) == 8, "events are 8 bytes");
_Static_assert(sizeof(SchStatsRecord) == 16, "the host reads 16-byte records");

typedef struct {
  SchTaskFunction pfTask;
  SchEvent *psQueueBase;
  SchEvent *psWrite;
  SchEvent *psRead;
  SchEvent *psLast;
  uint32_t uLength; /* 0: no task at this priority */
  uint32_t uCount;  /* including the event being delivered */
  /* A flag, not a count: one unlock undoes any number of locks. */
  uint8_t uLock;
} SchTask;

static SchTask asTasks[M4_SCH_PRIO_MAX];
static uint32_t uFlagsTaskReady;
static uint32_t uPrioTaskNext;
static uint32_t uPrioTaskCurrent;
static uint32_t uPrioMutexCurrent;
static SchIdleCallback apvCallbacksIdle[SCH_IDLE_SLOTS];
static uint32_t uCountCallbacksIdle;
/* Indexed by context number, so a task's record is at its priority itself, without the minus 1
   used for asTasks. */
static SchStatsRecord asStats[SCH_STATS_COUNT];

void Sch_vInit(void) {
  for (uint32_t i = 0; i < M4_SCH_PRIO_MAX; i++) {
    asTasks[i] = (SchTask){0};
  }
  for (uint32_t i = 0; i < SCH_IDLE_SLOTS; i++) {
    apvCallbacksIdle[i] = NULL;
  }
  for (uint32_t i = 0; i < SCH_STATS_COUNT; i++) {
    asStats[i] = (SchStatsRecord){0};
  }
  uFlagsTaskReady = 0;
  uPrioTaskNext = 0;
  /* The start-up context ranks above every task, so posts made now are only queued until
     Sch_vRunStart. */
  uPrioTaskCurrent = SCH_CTX_STARTUP;
  uPrioMutexCurrent = 0;
  apvCallbacksIdle[0] = SchProj_vTaskIdle;
  uCountCallbacksIdle = 1;
}

static bool bIsTaskPriority(uint32_t uPriority) { return uPriority >= 1u && uPriority <= M4_SCH_PRIO_MAX; }

/* Turns the highest set bit into its priority: flags 0x14 (priorities 3 and 5) have 27 leading
   zeros, which gives 5. */
static uint32_t uHighestReady(void) { return 32u - Port_uClz(uFlagsTaskReady); }

static void vMakeReady(uint32_t uPriority) {
  uFlagsTaskReady |= 1u << (uPriority - 1u);
  if (uPriority > uPrioTaskNext) {
    uPrioTaskNext = uPriority;
  }
}

static SchEvent *psNextSlot(const SchTask *psTask, SchEvent *psSlot) {
  return psSlot == psTask->psLast ? psTask->psQueueBase : psSlot + 1;
}

SchResult Sch_eCreateTask(SchTaskFunction pfTask, uint32_t uPriority, SchEvent *psQueue, uint32_t uLength,
                          uint32_t uInitSignal, uint32_t uInitValue) {
  if (!bIsTaskPriority(uPriority)) {
    return SCH_E_PRIORITY;
  }
  if (pfTask == NULL) {
    return SCH_E_NULL_TASK;
  }
  if (psQueue == NULL) {
    return SCH_E_NULL_QUEUE;
  }
  if (uLength == 0u) {
    return SCH_E_QUEUE_LENGTH;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  asTasks[uPriority - 1u] = (SchTask){
      .pfTask = pfTask,
      .psQueueBase = psQueue,
      .psWrite = psQueue,
      .psRead = psQueue,
      .psLast = psQueue + (uLength - 1u),
      .uLength = uLength,
  };
  Port_vIrqRestore(uMask);
  /* The init event bypasses the queue and runs in the creator's context. The table entry is
     complete by now, so the task may already post to itself. sInit ends with this function, so its
     address must not be kept. */
  SchEvent sInit = {uInitSignal, uInitValue};
  pfTask(&sInit);
  return SCH_OK;
}

static SchResult ePost(uint32_t uPriority, uint32_t uSignal, uint32_t uValue, bool bOnlyIfIdle) {
  /* Callers pass created priorities; anything else is refused rather than
   * indexing outside the table. */
  if (!bIsTaskPriority(uPriority)) {
    return SCH_E_NO_TASK;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  SchTask *psTask = &asTasks[uPriority - 1u];
  if (psTask->uLength == 0u) {
    Port_vIrqRestore(uMask);
    return SCH_E_NO_TASK;
  }
  /* uCount still includes an event being handled, so a running task is not idle, and a queue of
     length 1 refuses a post its own task makes while running. */
  if (bOnlyIfIdle && psTask->uCount != 0u) {
    Port_vIrqRestore(uMask);
    return SCH_E_NOT_IDLE;
  }
  if (psTask->uCount >= psTask->uLength) {
    TraceLog_vError("Event post failed (Prio: %ld, Signal: %ld).\n", (long)uPriority, (long)uSignal);
    asStats[uPriority].uFailedPosts++;
    Port_vIrqRestore(uMask);
    return SCH_E_QUEUE_FULL;
  }
  *psTask->psWrite = (SchEvent){uSignal, uValue};
  psTask->psWrite = psNextSlot(psTask, psTask->psWrite);
  /* With events waiting, the task is already ready or locked; a locked one collects events until
     Sch_vUnlockTask makes it ready. */
  if (psTask->uCount != 0u || psTask->uLock != 0u) {
    psTask->uCount++;
    Port_vIrqRestore(uMask);
    return SCH_OK;
  }
  psTask->uCount = 1;
  vMakeReady(uPriority);
  /* A dispatch from here turns interrupts on while the task runs, even if the caller had them off;
     the caller's mask is restored only afterwards. */
  if (!Port_bInInterrupt()) {
    Sch_vSchedule();
  }
  Port_vIrqRestore(uMask);
  return SCH_OK;
}

SchResult Sch_ePostEvent(uint32_t uPriority, uint32_t uSignal, uint32_t uValue) {
  return ePost(uPriority, uSignal, uValue, false);
}

SchResult Sch_ePostEventIfIdle(uint32_t uPriority, uint32_t uSignal, uint32_t uValue) {
  return ePost(uPriority, uSignal, uValue, true);
}

uint32_t Sch_uGetLevelQueue(uint32_t uPriority) {
  return bIsTaskPriority(uPriority) ? asTasks[uPriority - 1u].uCount : 0u;
}

static uint32_t uCeiling(uint32_t uContext) {
  return uContext > uPrioMutexCurrent ? uContext : uPrioMutexCurrent;
}

/* Out of line, so that the callers' interrupts-off sections that find
 * nothing to dispatch stay short. */
__attribute__((noinline)) static void vDispatchAboveCeiling(void) {
  /* The statistics functions work on the record of uPrioTaskCurrent. The interrupted context's
     time is therefore added up before that variable changes, and its stamp is renewed only after
     it is current again. */
  uint32_t uKept = uPrioTaskCurrent;
  Sch_vUpdateStatsPreempt();
  do {
    uint32_t uPriority = uPrioTaskNext;
    SchTask *psTask = &asTasks[uPriority - 1u];
    uPrioTaskCurrent = uPriority;
    Sch_vUpdateStatsEnter();
    Port_vIrqEnable();
    psTask->pfTask(psTask->psRead);
    Port_vIrqDisable();
    Sch_vUpdateStatsExit();
    /* The slot is released only after the task has returned; counting down earlier would let a
       post into a full ring overwrite the event being read. */
    psTask->psRead = psNextSlot(psTask, psTask->psRead);
    psTask->uCount--;
    if (psTask->uCount == 0u) {
      uFlagsTaskReady &= ~(1u << (uPriority - 1u));
      /* If a higher priority became ready meanwhile, or this task was locked, uPrioTaskNext
         already names another priority and must stay. */
      if (uPriority == uPrioTaskNext) {
        uPrioTaskNext = uHighestReady();
      }
    }
  } while (uPrioTaskNext > uCeiling(uKept));
  /* The loop measured against the interrupted context, not the task just run: after a 5 broke into
     a 2, a ready 3 still runs before the 2 goes on. */
  uPrioTaskCurrent = uKept;
  Sch_vUpdateStatsRestore();
}

static inline void vScheduleHere(void) {
  if (uPrioTaskNext > uCeiling(uPrioTaskCurrent)) {
    vDispatchAboveCeiling();
  }
}

void Sch_vSchedule(void) { vScheduleHere(); }

void Sch_vLockTask(uint32_t uPriority) {
  if (!bIsTaskPriority(uPriority)) {
    return;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  uFlagsTaskReady &= ~(1u << (uPriority - 1u));
  asTasks[uPriority - 1u].uLock = 1;
  if (uPriority == uPrioTaskNext) {
    uPrioTaskNext = uHighestReady();
  }
  Port_vIrqRestore(uMask);
}

void Sch_vUnlockTask(uint32_t uPriority) {
  if (!bIsTaskPriority(uPriority)) {
    return;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  SchTask *psTask = &asTasks[uPriority - 1u];
  psTask->uLock = 0;
  if (psTask->uCount != 0u) {
    vMakeReady(uPriority);
    if (!Port_bInInterrupt()) {
      Sch_vSchedule();
    }
  }
  Port_vIrqRestore(uMask);
}

uint8_t Sch_eGetStatusLockTask(uint32_t uPriority) {
  return bIsTaskPriority(uPriority) ? asTasks[uPriority - 1u].uLock : 0u;
}

static void vWarnMutexInInterrupt(void) {
  if (Port_bInInterrupt()) {
    TraceLog_vError("Using Mutex within interrupt context is not yet supported. Use at own risk.\n");
  }
}

/* Holds back tasks, not interrupts. With a ceiling of 5, a post from a priority 2 task to priority
   4 stays queued until Sch_vUnlockMutex(0) dispatches it. Nested locks must hand back their
   returned values in reverse order. */
uint32_t Sch_uLockMutex(uint32_t uCeilingNew) {
  vWarnMutexInInterrupt();
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uPrevious = uPrioMutexCurrent;
  if (uCeilingNew > uPrioMutexCurrent) {
    uPrioMutexCurrent = uCeilingNew;
  }
  Port_vIrqRestore(uMask);
  return uPrevious;
}

void Sch_vUnlockMutex(uint32_t uPrevious) {
  vWarnMutexInInterrupt();
  bool bInInterrupt = Port_bInInterrupt();
  uint32_t uMask = Port_uIrqSaveDisable();
  if (uPrevious < uPrioMutexCurrent) {
    uPrioMutexCurrent = uPrevious;
  }
  if (!bInInterrupt) {
    vScheduleHere();
  }
  Port_vIrqRestore(uMask);
}

SchResult Sch_eRegisterCallbackIdle(SchIdleCallback pfCallback) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uFree = SCH_IDLE_SLOTS;
  for (uint32_t i = 0; i < SCH_IDLE_SLOTS; i++) {
    /* The search goes on past a free slot to find duplicates further up. A null pfCallback matches
       a free slot and is refused here too. */
    if (apvCallbacksIdle[i] == pfCallback) {
      Port_vIrqRestore(uMask);
      return SCH_E_IDLE_TWICE;
    }
    if (apvCallbacksIdle[i] == NULL && uFree == SCH_IDLE_SLOTS) {
      uFree = i;
    }
  }
  if (uFree == SCH_IDLE_SLOTS) {
    Port_vIrqRestore(uMask);
    return SCH_E_IDLE_FULL;
  }
  apvCallbacksIdle[uFree] = pfCallback;
  if (uFree == uCountCallbacksIdle) {
    uCountCallbacksIdle = uFree + 1u;
  }
  Port_vIrqRestore(uMask);
  return SCH_OK;
}

SchResult Sch_eDeRegisterCallbackIdle(SchIdleCallback pfCallback) {
  uint32_t uMask = Port_uIrqSaveDisable();
  for (uint32_t i = 0; i < uCountCallbacksIdle; i++) {
    if (apvCallbacksIdle[i] == pfCallback) {
      apvCallbacksIdle[i] = NULL;
      /* uCountCallbacksIdle only bounds the idle loop, which skips holes. With slots 0 to 2 in
         use, removing 1 leaves the bound at 3, and the next registration fills slot 1. */
      if (i + 1u == uCountCallbacksIdle) {
        uCountCallbacksIdle--;
      }
      Port_vIrqRestore(uMask);
      return SCH_OK;
    }
  }
  Port_vIrqRestore(uMask);
  return SCH_E_IDLE_UNKNOWN;
}

void Sch_vRunStart(void) {
  SchProj_vStart();
  Port_vIrqDisable();
  uPrioTaskCurrent = SCH_CTX_IDLE;
  Sch_vUpdateStatsEnter();
  Sch_vSchedule();
  Port_vIrqEnable();
}

void Sch_vRunIdlePass(void) {
  for (uint32_t i = 0; i < uCountCallbacksIdle; i++) {
    SchIdleCallback pfCallback = apvCallbacksIdle[i];
    if (pfCallback != NULL) {
      pfCallback();
    }
  }
  Port_vIrqDisable();
  Sch_vUpdateStatsExit();
  Sch_vUpdateStatsEnter();
  Port_vIrqEnable();
}

_Noreturn void Sch_vRun(void) {
  Sch_vRunStart();
  for (;;) {
    Sch_vRunIdlePass();
  }
}

uint32_t Sch_uGetPrioTaskCurrent(void) { return uPrioTaskCurrent; }

void Sch_vSetPrioTaskCurrent(uint32_t uContext) { uPrioTaskCurrent = uContext; }

static SchStatsRecord *psCurrentStats(void) { return &asStats[uPrioTaskCurrent]; }

void Sch_vUpdateStatsPreempt(void) {
  SchStatsRecord *psRecord = psCurrentStats();
  /* The 16-bit difference survives a counter wrap: stamp 0xFFF0 and counter 0x0010 give 0x20. The
     stamp is not moved, so it must be renewed before time is added again. */
  psRecord->uTimeRun = (uint16_t)(psRecord->uTimeRun + (uint16_t)(Port_uGetStatsCounter() - psRecord->uStampStart));
}

void Sch_vUpdateStatsEnter(void) {
  SchStatsRecord *psRecord = psCurrentStats();
  psRecord->uStampStart = Port_uGetStatsCounter();
  psRecord->uTimeRun = 0;
}

void Sch_vUpdateStatsExit(void) {
  SchStatsRecord *psRecord = psCurrentStats();
  Sch_vUpdateStatsPreempt();
  psRecord->uTimeTotal += psRecord->uTimeRun;
  if (psRecord->uTimeRun > psRecord->uTimeLongest) {
    psRecord->uTimeLongest = psRecord->uTimeRun;
  }
  psRecord->uRuns++;
}

void Sch_vUpdateStatsRestore(void) { psCurrentStats()->uStampStart = Port_uGetStatsCounter(); }

SchResult Sch_eGetPtrStats(uint32_t uIndex, SchStatsRecord **ppsRecord, uint32_t *puSize) {
  if (uIndex >= SCH_STATS_COUNT) {
    *ppsRecord = NULL;
    *puSize = 0;
    return SCH_E_STATS_INDEX;
  }
  *ppsRecord = &asStats[uIndex];
  *puSize = (uint32_t)sizeof(SchStatsRecord);
  return SCH_OK;
}

void Sch_vResetStatsAll(void) {
  for (uint32_t i = 0; i < SCH_STATS_COUNT; i++) {
    uint32_t uMask = Port_uIrqSaveDisable();
    /* uStampStart and uTimeRun are left alone, so a measurement in progress goes on. */
    asStats[i].uRuns = 0;
    asStats[i].uTimeTotal = 0;
    asStats[i].uTimeLongest = 0;
    asStats[i].uFailedPosts = 0;
    Port_vIrqRestore(uMask);
  }
}
