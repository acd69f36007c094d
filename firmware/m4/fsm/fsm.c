/*
 * Runs a state machine described by constant tables: it looks up the transition for the current
 * state and signal, calls the callback and stores the next state.
 */
#include "fsm/fsm.h"

#include <stddef.h>

#include "port/port.h"
#include "system/trace_log.h"

static uint32_t uNextState(const FsmMachine *psMachine, uint32_t uState, uint32_t uSignal) {
  if (uState >= psMachine->uStates || uSignal >= psMachine->uSignals) {
    return FSM_STATE_ERROR;
  }
  /* With 10 signals, state 2 and signal 3 give entry 23. The check above keeps the index within
     the table. */
  return psMachine->pauTransitions[uState * psMachine->uSignals + uSignal];
}

static bool bIsValidState(const FsmMachine *psMachine, uint32_t uState) {
  return uState != FSM_STATE_ERROR && uState < psMachine->uStates;
}

void Fsm_vDispatch(const FsmMachine *psMachine, SchEvent *psEvent) {
  uint32_t uState = *psMachine->peState;
  if (psEvent->uSignal == SCH_SIGNAL_RESET) {
    *psMachine->peState = FSM_STATE_FIRST;
    return;
  }
  uint32_t uNext = uNextState(psMachine, uState, psEvent->uSignal);
  /* Checked before the callback is looked up, so an invalid event runs none. */
  if (bIsValidState(psMachine, uNext)) {
    FsmCallback pfCallback = psMachine->papfCallbacks[uState * psMachine->uSignals + psEvent->uSignal];
    if (pfCallback != NULL) {
      pfCallback(psEvent);
      /* Looked up again because the callback may have changed the state variable; the stored state
         then follows from the changed one. */
      uNext = uNextState(psMachine, *psMachine->peState, psEvent->uSignal);
    }
    *psMachine->peState = uNext;
    return;
  }
  if (uState == FSM_STATE_ERROR) {
    return; /* out of service: dropped without a word */
  }
  TraceLog_vError("%s called; eState = %d, uSignal = %ld\n", psMachine->pcErrorHandlerName, (int)(uint8_t)uState,
                  (long)psEvent->uSignal);
  if (psMachine->bFatalOnInvalid) {
    Port_vStop();
  }
  *psMachine->peState = FSM_STATE_ERROR;
}
