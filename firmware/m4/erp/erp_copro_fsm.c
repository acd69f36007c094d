/*
 * Creates the scheduler task that runs the coprocessor's polling machine and passes its events to
 * the shared dispatcher. The transition table comes from the polling module, and the callbacks are
 * this chip's own.
 */
#include "erp/erp_copro_fsm.h"

#include "copro/copro_polling.h"
#include "erp/erp_copro_fsm_callbacks.h"
#include "fsm/fsm.h"
#include "system/error_handler.h"

uint32_t eStateERPCoproFSM = COPRO_STATE_CREATED;

/* The macro takes the callbacks by position, so swapping two of them here would silently bind the
   wrong step to a transition. */
static const FsmCallback caaERPCoproCallbacks[COPRO_STATE_COUNT][COPRO_SIGNAL_COUNT] = COPRO_POLLING_CALLBACKS(
    ERP_Copro_FSM_vInit, ERP_Copro_FSM_vRequestBus, ERP_Copro_FSM_vStartTxRx, ERP_Copro_FSM_vReleaseBus,
    ERP_Copro_FSM_vReInitAndReleaseBus, ERP_Copro_FSM_vStartReset, ERP_Copro_FSM_vMonitorTimeout,
    ERP_Copro_FSM_vProcessRxAndReleaseBus, ERP_Copro_FSM_vFinishReset);

/* An invalid transition parks this machine in state 0 and leaves the processor running; the reset
   signal brings it back to state 1. */
static const FsmMachine csERPCoproFSM = {
    .pcErrorHandlerName = "vERPCoproFSMErrorHandler",
    .peState = &eStateERPCoproFSM,
    .pauTransitions = &caaCoproPollingTransitions[0][0],
    .papfCallbacks = &caaERPCoproCallbacks[0][0],
    .uStates = COPRO_STATE_COUNT,
    .uSignals = COPRO_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueueERPCopro[ERP_COPRO_QUEUE_LENGTH];

void ERP_Copro_FSM_vResetState(void) { eStateERPCoproFSM = COPRO_STATE_CREATED; }

void ERP_Copro_vCreateTask(void) {
  if (Sch_eCreateTask(vERPCoproFSMTask, ERP_COPRO_PRIORITY, asQueueERPCopro, ERP_COPRO_QUEUE_LENGTH, SCH_SIGNAL_INIT,
                      0) != SCH_OK) {
    Error_Handler();
  }
}

void vERPCoproFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csERPCoproFSM, psEvent); }
