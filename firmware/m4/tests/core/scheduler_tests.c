/* Scheduler, in thread mode (interrupt paths: the simulator's tests). */
#include <stddef.h>
#include <string.h>

#include "scheduler/scheduler_core.h"
#include "scheduler/scheduler_project.h"
#include "tests/core/core_test.h"

/* What the test tasks saw, in order: "<priority><signal>" pairs. */
static char acSeen[64];
/* Index of the next free character in acSeen, which is also where its terminator stands. Both are
   reset together, as vSee appends at this index. */
static uint32_t uSeenCount;

/* Appends one pair and ends the text again: priority 2 with signal 8 becomes "2i", as 'a' + 8 is
   'i'. Priorities must stay below 10 and signals below 26 to be readable in the expected strings. */
static void vSee(uint32_t uPriority, const SchEvent *psEvent) {
  /* Room for the pair and the terminator: the last pair accepted starts at index 60 and leaves the
     count at 62. With 31 pairs stored, later ones are left out and the text stays terminated. */
  if (uSeenCount + 2u < sizeof acSeen) {
    acSeen[uSeenCount++] = (char)('0' + uPriority);
    acSeen[uSeenCount++] = (char)('a' + psEvent->uSignal);
    acSeen[uSeenCount] = '\0';
  }
}

/* Queue storage handed to Sch_eCreateTask. It is static because events are posted long after
   vSetUpTasks has returned; the four entries match the length given there. */
static SchEvent asQueueLow[4];
static SchEvent asQueueHigh[4];

static void vTaskHigh(SchEvent *psEvent) { vSee(5, psEvent); }

/* Signal 3 posts to the high task and to itself. */
static void vTaskLow(SchEvent *psEvent) {
  vSee(2, psEvent);
  /* Only signal 3 posts, so the task's own signal 5 does not start another round. The post to 5
     comes first to show that it runs before this function goes on, whereas the post to 2 has to
     wait until this function returns. */
  if (psEvent->uSignal == 3u) {
    (void)Sch_ePostEvent(5, 4, 0);
    (void)Sch_ePostEvent(2, 5, 0);
    vSee(2, &(SchEvent){6, 0}); /* marks the end of the event */
  }
}

/* Leaves both tasks created, their queues empty and the record blank. The context is not touched,
   so after a reset a post only queues until a test switches to SCH_CTX_IDLE. */
static void vSetUpTasks(void) {
  acSeen[0] = '\0';
  uSeenCount = 0;
  (void)Sch_eCreateTask(vTaskLow, 2, asQueueLow, 4, 0, 0);
  (void)Sch_eCreateTask(vTaskHigh, 5, asQueueHigh, 4, 0, 0);
  /* Creating a task runs its init event at once, so by now the record holds "2a5a". Without this
     second clearing, every expected string would have to start with it. */
  acSeen[0] = '\0';
  uSeenCount = 0;
}

/* As the idle loop does: context 0, then a scheduler run. */
static void vRunFromIdle(void) {
  /* In the start-up context events stay queued, so the context has to change before the scheduler
     runs. It also ends a task context that a test has pretended to be in. */
  Sch_vSetPrioTaskCurrent(SCH_CTX_IDLE);
  SchProj_vTaskIdle();
}

static void testCreateTaskRefusals(void) {
  /* Each row spoils one argument and keeps the others valid, so the result can only come from that
     one. The two priority rows sit just outside the accepted range, 1 to M4_SCH_PRIO_MAX. */
  static const struct {
    SchTaskFunction pfTask;
    uint32_t uPriority;
    SchEvent *psQueue;
    uint32_t uLength;
    SchResult eExpected;
  } casCases[] = {
      {vTaskLow, 0, asQueueLow, 4, SCH_E_PRIORITY},
      {vTaskLow, M4_SCH_PRIO_MAX + 1u, asQueueLow, 4, SCH_E_PRIORITY},
      {NULL, 2, asQueueLow, 4, SCH_E_NULL_TASK},
      {vTaskLow, 2, NULL, 4, SCH_E_NULL_QUEUE},
      {vTaskLow, 2, asQueueLow, 0, SCH_E_QUEUE_LENGTH},
  };
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casCases); i++) {
    CORE_CHECK_EQ(Sch_eCreateTask(casCases[i].pfTask, casCases[i].uPriority, casCases[i].psQueue,
                                  casCases[i].uLength, 0, 0),
                  casCases[i].eExpected);
  }
  /* Three of the refused calls named priority 2. No task there means that none of them left a
     half-made one behind, and the empty record below that no init event ran. */
  CORE_CHECK_EQ(Sch_ePostEvent(2, 3, 0), SCH_E_NO_TASK);
  CORE_CHECK_EQ(uSeenCount, 0);
}

/* Uses the highest priority that is accepted. The '5' in the record is the constant vTaskHigh
   passes to vSee, not the priority the task was created with. No idle run is needed: the init
   event is handled before Sch_eCreateTask returns and leaves nothing queued. */
static void testCreateTaskRunsInitEventAtOnce(void) {
  acSeen[0] = '\0';
  uSeenCount = 0;
  CORE_CHECK_EQ(Sch_eCreateTask(vTaskHigh, M4_SCH_PRIO_MAX, asQueueHigh, 4, 0, 7), SCH_OK);
  CORE_CHECK(strcmp(acSeen, "5a") == 0);
  CORE_CHECK_EQ(Sch_uGetLevelQueue(M4_SCH_PRIO_MAX), 0);
}

static void testPostToFullQueueIsDroppedLoggedAndCounted(void) {
  vSetUpTasks();
  /* Before the idle loop runs (start-up context), events only queue. */
  for (uint32_t i = 0; i < 4u; i++) {
    CORE_CHECK_EQ(Sch_ePostEvent(2, 8, i), SCH_OK);
  }
  /* The fifth post meets a queue of four. It carries another signal, 9, so that it would show up
     as "2j" in the record if it had displaced or followed one of the others. */
  CORE_CHECK_EQ(Sch_ePostEvent(2, 9, 0), SCH_E_QUEUE_FULL);
  CORE_CHECK_EQ(Sch_uGetLevelQueue(2), 4);
  CORE_CHECK(CoreTest_bTraceHasLine("ERR  ", "Event post failed (Prio: 2, Signal: 9).\n"));
  SchStatsRecord *psRecord = NULL;
  uint32_t uSize = 0;
  /* Hands out a pointer to the task's record together with the record's size in bytes. */
  CORE_CHECK_EQ(Sch_eGetPtrStats(2, &psRecord, &uSize), SCH_OK);
  CORE_CHECK_EQ(psRecord->uFailedPosts, 1);
  /* Read by the host byte for byte: failed posts at offset 14. */
  CORE_CHECK_EQ(((const uint8_t *)psRecord)[14], 1);
  CORE_CHECK_EQ(uSize, 16);
  /* The queued events are intact and delivered in order. */
  vRunFromIdle();
  CORE_CHECK(strcmp(acSeen, "2i2i2i2i") == 0);
}

/* In the start-up context the first event stays queued, which is what makes the second call find
   the task not idle. The level of 1 shows that the refused event was not stored. */
static void testPostIfIdleRefusesWhenEventsQueued(void) {
  vSetUpTasks();
  CORE_CHECK_EQ(Sch_ePostEventIfIdle(2, 8, 0), SCH_OK);
  CORE_CHECK_EQ(Sch_ePostEventIfIdle(2, 8, 0), SCH_E_NOT_IDLE);
  CORE_CHECK_EQ(Sch_uGetLevelQueue(2), 1);
}

static void testPostToHigherPriorityRunsInsideThePost(void) {
  vSetUpTasks();
  /* Still the start-up context, so this only queues; the whole chain then unfolds within the one
     scheduler run below. */
  CORE_CHECK_EQ(Sch_ePostEvent(2, 3, 0), SCH_OK);
  vRunFromIdle();
  /* 2 handles 3, 5 runs inside 2's post, 2 ends its event (g), then gets
   * its own post (f) after it. */
  CORE_CHECK(strcmp(acSeen, "2d5e2g2f") == 0);
  /* The nested run of task 5 and both runs of task 2 have each put back the context they
     interrupted. */
  CORE_CHECK_EQ(Sch_uGetPrioTaskCurrent(), SCH_CTX_IDLE);
}

static void testPostToLowerPriorityWaitsForThePoster(void) {
  vSetUpTasks();
  /* With 5 as the current priority, a post to 2 must not run inside the post. Moving to the idle
     context in vRunFromIdle stands for task 5 having finished. */
  Sch_vSetPrioTaskCurrent(5); /* as if task 5 were running */
  CORE_CHECK_EQ(Sch_ePostEvent(2, 8, 0), SCH_OK);
  CORE_CHECK_EQ(uSeenCount, 0);
  vRunFromIdle();
  CORE_CHECK(strcmp(acSeen, "2i") == 0);
}

static void testLockedTaskQueuesUntilUnlocked(void) {
  vSetUpTasks();
  /* From the idle context a post to 5 would normally run at once, so the level of 1 below is the
     lock's doing and not that of the start-up context. */
  Sch_vSetPrioTaskCurrent(SCH_CTX_IDLE);
  Sch_vLockTask(5);
  CORE_CHECK_EQ(Sch_eGetStatusLockTask(5), 1);
  CORE_CHECK_EQ(Sch_ePostEvent(5, 8, 0), SCH_OK);
  CORE_CHECK_EQ(Sch_uGetLevelQueue(5), 1);
  vRunFromIdle();
  CORE_CHECK_EQ(uSeenCount, 0);
  /* Unlocking delivers what had queued up by itself; no idle run follows before the record is
     checked. */
  Sch_vUnlockTask(5);
  CORE_CHECK(strcmp(acSeen, "5i") == 0);
  CORE_CHECK_EQ(Sch_eGetStatusLockTask(5), 0);
}

static void testMutexCeilingHoldsTasksBack(void) {
  vSetUpTasks();
  Sch_vSetPrioTaskCurrent(SCH_CTX_IDLE);
  /* The call returns the ceiling in force before it, which has to be handed back to
     Sch_vUnlockMutex. The ceiling for the streams is high enough to hold back task 5. */
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  CORE_CHECK_EQ(uPrevious, 0);
  CORE_CHECK_EQ(Sch_uLockMutex(3), SCH_MUTEX_CEILING_STREAMS); /* lower: no change */
  CORE_CHECK_EQ(Sch_ePostEvent(5, 8, 0), SCH_OK);
  CORE_CHECK_EQ(uSeenCount, 0);
  /* One unlock undoes both locks: it restores the value it is given, 0, and does not count calls.
     The event held back runs inside this call. */
  Sch_vUnlockMutex(uPrevious);
  CORE_CHECK(strcmp(acSeen, "5i") == 0);
}

static uint32_t uIdleCalls;
/* The callbacks write at the count modulo 7, so the eighth byte stays 0 and the text is terminated
   however often they are called. */
static char acIdleOrder[8];

static void vIdleA(void) { acIdleOrder[uIdleCalls++ % 7u] = 'A'; }
static void vIdleB(void) { acIdleOrder[uIdleCalls++ % 7u] = 'B'; }
static void vIdleC(void) { acIdleOrder[uIdleCalls++ % 7u] = 'C'; }

/* Clears the order first, so that strcmp sees only this pass. The pass also calls the scheduler
   run in slot 0, which leaves no letter. */
static void vRunIdlePass(void) {
  uIdleCalls = 0;
  memset(acIdleOrder, 0, sizeof acIdleOrder);
  Sch_vSetPrioTaskCurrent(SCH_CTX_IDLE);
  Sch_vRunIdlePass();
}

static void testIdleCallbacksRefuseTwiceAndFillTheLowestHole(void) {
  /* Slot 0 is taken from reset on, so A lands in slot 1 and B in slot 2. Callbacks run in slot
     order. */
  CORE_CHECK_EQ(Sch_eRegisterCallbackIdle(vIdleA), SCH_OK);
  CORE_CHECK_EQ(Sch_eRegisterCallbackIdle(vIdleA), SCH_E_IDLE_TWICE);
  CORE_CHECK_EQ(Sch_eRegisterCallbackIdle(vIdleB), SCH_OK);
  vRunIdlePass();
  CORE_CHECK(strcmp(acIdleOrder, "AB") == 0);

  CORE_CHECK_EQ(Sch_eDeRegisterCallbackIdle(vIdleA), SCH_OK);
  CORE_CHECK_EQ(Sch_eDeRegisterCallbackIdle(vIdleA), SCH_E_IDLE_UNKNOWN);
  vRunIdlePass();
  CORE_CHECK(strcmp(acIdleOrder, "B") == 0);

  /* C takes slot 1, which A has left, and therefore runs before B although it was registered
     later. */
  CORE_CHECK_EQ(Sch_eRegisterCallbackIdle(vIdleC), SCH_OK);
  vRunIdlePass();
  CORE_CHECK(strcmp(acIdleOrder, "CB") == 0);
  /* A duplicate behind a hole is still found. */
  CORE_CHECK_EQ(Sch_eDeRegisterCallbackIdle(vIdleC), SCH_OK);
  /* Slot 1 is free again and B sits in slot 2. A search that stopped at the first free slot would
     register B a second time. */
  CORE_CHECK_EQ(Sch_eRegisterCallbackIdle(vIdleB), SCH_E_IDLE_TWICE);
}

/* Makes functions that differ only in name. One function could not fill the table, since
   registering it twice is refused. */
#define IDLE_FILLER(n) \
  static void vIdleFiller##n(void) {}
IDLE_FILLER(1) IDLE_FILLER(2) IDLE_FILLER(3) IDLE_FILLER(4) IDLE_FILLER(5) IDLE_FILLER(6) IDLE_FILLER(7)
IDLE_FILLER(8) IDLE_FILLER(9) IDLE_FILLER(10) IDLE_FILLER(11) IDLE_FILLER(12) IDLE_FILLER(13) IDLE_FILLER(14)
IDLE_FILLER(15)

static void testIdleSlotsRunOut(void) {
  /* Slot 0 holds the scheduler run from reset. */
  static SchIdleCallback const capfFillers[SCH_IDLE_SLOTS - 1u] = {
      vIdleFiller1,  vIdleFiller2,  vIdleFiller3,  vIdleFiller4,  vIdleFiller5,
      vIdleFiller6,  vIdleFiller7,  vIdleFiller8,  vIdleFiller9,  vIdleFiller10,
      vIdleFiller11, vIdleFiller12, vIdleFiller13, vIdleFiller14, vIdleFiller15,
  };
  /* The array's length follows SCH_IDLE_SLOTS, but its fifteen names do not: with more slots the
     last entries would be null, so a larger table needs more fillers. */
  for (uint32_t i = 0; i < CORE_TEST_COUNT(capfFillers); i++) {
    CORE_CHECK_EQ(Sch_eRegisterCallbackIdle(capfFillers[i]), SCH_OK);
  }
  CORE_CHECK_EQ(Sch_eRegisterCallbackIdle(vIdleA), SCH_E_IDLE_FULL);
  /* This one is already in slot 0. The answer shows that the search for a duplicate comes before
     the search for room. */
  CORE_CHECK_EQ(Sch_eRegisterCallbackIdle(SchProj_vTaskIdle), SCH_E_IDLE_TWICE);
}

static void testStatisticsIndexBounds(void) {
  SchStatsRecord *psRecord = NULL;
  /* A value no call returns, so the 16 below must have been written. */
  uint32_t uSize = 99;
  CORE_CHECK_EQ(Sch_eGetPtrStats(SCH_STATS_COUNT - 1u, &psRecord, &uSize), SCH_OK);
  CORE_CHECK(psRecord != NULL);
  CORE_CHECK_EQ(uSize, 16);
  /* A refused index also clears both outputs, so a caller cannot go on with the record from an
     earlier call. */
  CORE_CHECK_EQ(Sch_eGetPtrStats(SCH_STATS_COUNT, &psRecord, &uSize), SCH_E_STATS_INDEX);
  CORE_CHECK(psRecord == NULL);
  CORE_CHECK_EQ(uSize, 0);
#if defined(M4_MODEL_K32)
  CORE_CHECK_EQ(SCH_STATS_COUNT, 36);
#else
  CORE_CHECK_EQ(SCH_STATS_COUNT, 35);
#endif
}

static void testResetStatisticsKeepsTheCurrentRun(void) {
  vSetUpTasks();
  (void)Sch_ePostEvent(2, 8, 0);
  vRunFromIdle();
  SchStatsRecord *psRecord = NULL;
  uint32_t uSize = 0;
  (void)Sch_eGetPtrStats(2, &psRecord, &uSize);
  CORE_CHECK_EQ(psRecord->uRuns, 1);
  /* The record is the live one, so a run in progress can be imitated by writing to it. The start
     stamp and the time run so far must survive the reset, or the run under way would be measured
     wrongly; the totals must not. */
  psRecord->uStampStart = 0x1234;
  psRecord->uTimeRun = 0x0042;
  psRecord->uTimeLongest = 7;
  psRecord->uFailedPosts = 3;
  Sch_vResetStatsAll();
  CORE_CHECK_EQ(psRecord->uRuns, 0);
  CORE_CHECK_EQ(psRecord->uTimeTotal, 0);
  CORE_CHECK_EQ(psRecord->uTimeLongest, 0);
  CORE_CHECK_EQ(psRecord->uFailedPosts, 0);
  CORE_CHECK_EQ(psRecord->uStampStart, 0x1234);
  CORE_CHECK_EQ(psRecord->uTimeRun, 0x0042);
}

static void testTickSlots(void) {
  vSetUpTasks();
  /* The first timer given is the one whose callback counts as the tick, as the calls below show. */
  SchProj_vInit(PORT_TIMER_LPTIM2, PORT_TIMER_LPTIM3, PORT_TIMER_LPTIM1);
  CORE_CHECK_EQ(SchProj_eRegisterTaskTick(2, 1), SCH_OK);
  CORE_CHECK_EQ(SchProj_eRegisterTaskTick(5, 1), SCH_E_TICK_SLOT);
  CORE_CHECK_EQ(SchProj_eRegisterTaskTick(5, SCH_PROJ_TICK_SLOTS), SCH_E_TICK_SLOT);
  /* Slot 2 is free, so here and in the next call it is the priority that is refused. */
  CORE_CHECK_EQ(SchProj_eRegisterTaskTick(0, 2), SCH_E_TICK_SLOT);
  CORE_CHECK_EQ(SchProj_eRegisterTaskTick(M4_SCH_PRIO_MAX + 1u, 2), SCH_E_TICK_SLOT);

  SchProj_vTaskTickTimerCallback(PORT_TIMER_LPTIM3); /* not the tick timer */
  /* Each tick serves one slot and moves on to the next, starting with slot 0. Task 2 is registered
     in slot 1 and so gets its event on the second tick. */
  SchProj_vTaskTickTimerCallback(PORT_TIMER_LPTIM2); /* slot 0: nobody */
  CORE_CHECK_EQ(Sch_uGetLevelQueue(2), 0);
  SchProj_vTaskTickTimerCallback(PORT_TIMER_LPTIM2); /* slot 1 */
  CORE_CHECK_EQ(Sch_uGetLevelQueue(2), 1);
  /* A task with an event pending misses its tick: 50 slots later, still one. */
  for (uint32_t i = 0; i < SCH_PROJ_TICK_SLOTS; i++) {
    SchProj_vTaskTickTimerCallback(PORT_TIMER_LPTIM2);
  }
  CORE_CHECK_EQ(Sch_uGetLevelQueue(2), 1);
  /* One full turn passed slot 1 once more without adding an event, so the task sees a single
     signal 2, written as 'c'. */
  vRunFromIdle();
  CORE_CHECK(strcmp(acSeen, "2c") == 0);
}

/* The names become part of the test names on the host, for example "Scheduler_TickSlots", so
   renaming an entry renames the test. */
static const CoreTestCase casCases[] = {
    {"CreateTaskRefusals", testCreateTaskRefusals},
    {"CreateTaskRunsInitEventAtOnce", testCreateTaskRunsInitEventAtOnce},
    {"PostToFullQueueIsDroppedLoggedAndCounted", testPostToFullQueueIsDroppedLoggedAndCounted},
    {"PostIfIdleRefusesWhenEventsQueued", testPostIfIdleRefusesWhenEventsQueued},
    {"PostToHigherPriorityRunsInsideThePost", testPostToHigherPriorityRunsInsideThePost},
    {"PostToLowerPriorityWaitsForThePoster", testPostToLowerPriorityWaitsForThePoster},
    {"LockedTaskQueuesUntilUnlocked", testLockedTaskQueuesUntilUnlocked},
    {"MutexCeilingHoldsTasksBack", testMutexCeilingHoldsTasksBack},
    {"IdleCallbacksRefuseTwiceAndFillTheLowestHole", testIdleCallbacksRefuseTwiceAndFillTheLowestHole},
    {"IdleSlotsRunOut", testIdleSlotsRunOut},
    {"StatisticsIndexBounds", testStatisticsIndexBounds},
    {"ResetStatisticsKeepsTheCurrentRun", testResetStatisticsKeepsTheCurrentRun},
    {"TickSlots", testTickSlots},
};

const CoreTestSuite csSchedulerTests = {"Scheduler", casCases, CORE_TEST_COUNT(casCases)};
