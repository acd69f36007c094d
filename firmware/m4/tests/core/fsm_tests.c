/* The table-driven state machine pattern, on a small machine of its own. */
#include <string.h>

#include "fsm/fsm.h"
#include "system/trace_log.h"
#include "tests/core/core_test.h"

#define TEST_PRIORITY 3u

static uint32_t eStateTestFSM = FSM_STATE_FIRST;
static char acCalls[32];

/* Appends the callback's letter and the state at the moment it runs, such as "g1". Two characters
   and the terminator must fit, otherwise the call is left out. */
static void vRecord(char cCallback) {
  size_t uLength = strlen(acCalls);
  if (uLength + 2u < sizeof acCalls) {
    acCalls[uLength] = cCallback;
    acCalls[uLength + 1u] = (char)('0' + eStateTestFSM);
    acCalls[uLength + 2u] = '\0';
  }
}

static void vOnInit(SchEvent *psEvent) {
  (void)psEvent;
  vRecord('i');
}

/* Posts to its own task while the machine is still in state 1. Signal 4 is valid only in state 2,
   so it has to wait in the queue until the move is done. */
static void vOnGo(SchEvent *psEvent) {
  (void)psEvent;
  vRecord('g');
  (void)Sch_ePostEvent(TEST_PRIORITY, 4, 0);
}

static void vOnNext(SchEvent *psEvent) {
  (void)psEvent;
  vRecord('n');
}

/* 1 --3--> 2 --4--> 3; signal 5 is valid nowhere. */
static const uint8_t aaTestFSMTransitions[4][6] = {
    [1] = {[0] = 1, [3] = 2},
    [2] = {[4] = 3},
};
/* Must have the same 4 x 6 shape as the transitions, since the machine gets both tables as plain
   pointers with one pair of sizes. */
static const FsmCallback aaTestFSMEventCallbacks[4][6] = {
    [1] = {[0] = vOnInit, [3] = vOnGo},
    [2] = {[4] = vOnNext},
};
static const FsmMachine csTestFSM = {
    .pcErrorHandlerName = "vTestFSMErrorHandler",
    .peState = &eStateTestFSM,
    .pauTransitions = &aaTestFSMTransitions[0][0],
    .papfCallbacks = &aaTestFSMEventCallbacks[0][0],
    .uStates = 4,
    .uSignals = 6,
    .bFatalOnInvalid = false,
};

static void vTestFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csTestFSM, psEvent); }

static SchEvent asQueue[4];

/* State and record are cleared first because creating the task already delivers the init signal,
   which leaves "i1" in the record. */
static void vStart(void) {
  eStateTestFSM = FSM_STATE_FIRST;
  acCalls[0] = '\0';
  (void)Sch_eCreateTask(vTestFSMTask, TEST_PRIORITY, asQueue, 4, SCH_SIGNAL_INIT, 0);
}

/* Calls the task directly and so bypasses the scheduler's queue. */
static void vDeliver(uint32_t uSignal) { vTestFSMTask(&(SchEvent){uSignal, 0}); }

static void testCallbackRunsBeforeTheMoveAndOwnPostsFollow(void) {
  vStart();
  CORE_CHECK(strcmp(acCalls, "i1") == 0);
  /* With the current priority at 0, a post to priority 3 runs before it returns, so the record is
     complete on the next line. */
  Sch_vSetPrioTaskCurrent(0);
  CORE_CHECK_EQ(Sch_ePostEvent(TEST_PRIORITY, 3, 0), SCH_OK);
  /* The callback of 3 saw state 1; its own post came after the move to 2. */
  CORE_CHECK(strcmp(acCalls, "i1g1n2") == 0);
  CORE_CHECK_EQ(eStateTestFSM, 3);
}

static void testInvalidTransitionLogsAndTakesTheMachineOutOfService(void) {
  vStart();
  vDeliver(3);
  /* The 4 posted by vOnGo has not been delivered here, so the machine is still in state 2, where 5
     has no transition. */
  vDeliver(5);
  CORE_CHECK(CoreTest_bTraceHasLine("ERR  ", "vTestFSMErrorHandler called; eState = 2, uSignal = 5\n"));
  CORE_CHECK_EQ(eStateTestFSM, FSM_STATE_ERROR);

  /* An unchanged write position proves that nothing at all was logged, whatever the text. */
  uint32_t uLogged = TraceLog_uGetWritePosition();
  vDeliver(3);
  vDeliver(0);
  CORE_CHECK_EQ(eStateTestFSM, FSM_STATE_ERROR);
  CORE_CHECK_EQ(TraceLog_uGetWritePosition(), uLogged); /* dropped without a word */

  acCalls[0] = '\0';
  vDeliver(SCH_SIGNAL_RESET);
  CORE_CHECK_EQ(eStateTestFSM, FSM_STATE_FIRST);
  CORE_CHECK(acCalls[0] == '\0'); /* no init callback again */
}

static void testSignalBeyondTheTableIsInvalid(void) {
  vStart();
  /* The table has signals 0 to 5. Unchecked, 40 would index entry 1 x 6 + 40 = 46 of 24. */
  vDeliver(40);
  CORE_CHECK(CoreTest_bTraceHasLine("ERR  ", "vTestFSMErrorHandler called; eState = 1, uSignal = 40\n"));
  CORE_CHECK_EQ(eStateTestFSM, FSM_STATE_ERROR);
}

static const CoreTestCase casCases[] = {
    {"CallbackRunsBeforeTheMoveAndOwnPostsFollow", testCallbackRunsBeforeTheMoveAndOwnPostsFollow},
    {"InvalidTransitionLogsAndTakesTheMachineOutOfService",
     testInvalidTransitionLogsAndTakesTheMachineOutOfService},
    {"SignalBeyondTheTableIsInvalid", testSignalBeyondTheTableIsInvalid},
};

const CoreTestSuite csFsmTests = {"StateMachine", casCases, CORE_TEST_COUNT(casCases)};
