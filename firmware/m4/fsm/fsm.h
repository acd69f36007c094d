/*
 * Table-driven state machines. A machine is a state variable, a constant
 * next-state table and a callback table of the same shape (states x signals),
 * and its task function passes every event to Fsm_vDispatch. State 0 is the
 * error state, state 1 the first one; signal 1 leads from every state back to
 * state 1 without a callback.
 */
#ifndef FSM_H
#define FSM_H

#include <stdbool.h>
#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define FSM_STATE_ERROR 0u
#define FSM_STATE_FIRST 1u

typedef void (*FsmCallback)(SchEvent *psEvent);

typedef struct {
  /* Named in the error message, e.g. "vMainFSMErrorHandler". */
  const char *pcErrorHandlerName;
  uint32_t *peState;
  const uint8_t *pauTransitions;     /* [state * uSignals + signal] */
  const FsmCallback *papfCallbacks;  /* same shape, NULL for none */
  uint32_t uStates;
  uint32_t uSignals;
  /* An invalid transition stops the processor instead of entering state 0. */
  bool bFatalOnInvalid;
} FsmMachine;

void Fsm_vDispatch(const FsmMachine *psMachine, SchEvent *psEvent);

#endif
