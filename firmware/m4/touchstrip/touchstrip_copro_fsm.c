/*
 * Binds the touch-strip's handlers to the polling state machine shared by the coprocessors and
 * runs it as a scheduler task. Each event delivered to the task goes to the dispatcher, which
 * works on the state variable, the shared transition table and the handler table here.
 */
#include "touchstrip/touchstrip_copro_fsm.h"

#include "copro/copro_polling.h"
#include "fsm/fsm.h"
#include "system/error_handler.h"
#include "touchstrip/touchstrip_copro_fsm_callbacks.h"

uint32_t eStateTouchstripCoproFSM = COPRO_STATE_CREATED;

/* The macro places the handlers by position, so their order must follow its parameters. */
static const FsmCallback caaTouchstripCoproCallbacks[COPRO_STATE_COUNT][COPRO_SIGNAL_COUNT] = COPRO_POLLING_CALLBACKS(
    Touchstrip_Copro_FSM_vInit, Touchstrip_Copro_FSM_vRequestBus, Touchstrip_Copro_FSM_vStartTxRx,
    Touchstrip_Copro_FSM_vReleaseBus, Touchstrip_Copro_FSM_vReInitAndReleaseBus, Touchstrip_Copro_FSM_vStartReset,
    Touchstrip_Copro_FSM_vMonitorTimeout, Touchstrip_Copro_FSM_vProcessRxAndReleaseBus,
    Touchstrip_Copro_FSM_vFinishReset);

static const FsmMachine csTouchstripCoproFSM = {
    .pcErrorHandlerName = "vTouchstripCoproFSMErrorHandler",
    .peState = &eStateTouchstripCoproFSM,
    .pauTransitions = &caaCoproPollingTransitions[0][0],
    .papfCallbacks = &caaTouchstripCoproCallbacks[0][0],
    .uStates = COPRO_STATE_COUNT,
    .uSignals = COPRO_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueueTouchstripCopro[TOUCHSTRIP_COPRO_QUEUE_LENGTH];

void Touchstrip_Copro_FSM_vResetState(void) { eStateTouchstripCoproFSM = COPRO_STATE_CREATED; }

void Touchstrip_Copro_vCreateTask(void) {
  if (Sch_eCreateTask(vTouchstripCoproFSMTask, TOUCHSTRIP_COPRO_PRIORITY, asQueueTouchstripCopro,
                      TOUCHSTRIP_COPRO_QUEUE_LENGTH, SCH_SIGNAL_INIT, 0) != SCH_OK) {
    /* Without its task the chip would never be polled, so a failed creation goes to the error
       handler. */
    Error_Handler();
  }
}

void vTouchstripCoproFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csTouchstripCoproFSM, psEvent); }
