/*
 * Defines the keybed task as two tables of the same shape, one giving the next state and one the
 * work for each state and signal. Normal bus work runs from Listen through AwaitBus and Transfer
 * and back. A timeout in Listen first has to obtain the bus, while one in Transfer goes straight
 * to the reset because the bus is already held. Both kinds of work end in a release of the bus
 * before the task listens again.
 */
#include "keybed/keybed_copro_fsm.h"

#include "fsm/fsm.h"
#include "keybed/keybed_copro_fsm_callbacks.h"
#include "system/error_handler.h"

/* These shorten the table designators. Entries left out are 0, which is KEYBED_STATE_ERROR, so a
   signal that is accepted without a change of state must still name that state. */
#define S(name) KEYBED_STATE_##name
#define G(name) KEYBED_SIGNAL_##name

/* The start value is needed because a zeroed variable would mean KEYBED_STATE_ERROR. Created has
   an entry for INIT alone. */
uint32_t eStateKeybedCoproFSM = KEYBED_STATE_CREATED;

/* Signal 1 leads every state to Created (the dispatcher's rule). Key words
 * are played in Listen, AwaitBus and Transfer, dropped during a reset. */
static const uint8_t caaKeybedCoproTransitions[KEYBED_STATE_COUNT][KEYBED_SIGNAL_COUNT] = {
    [S(CREATED)] = {[G(INIT)] = S(LISTEN)},
    [S(LISTEN)] = {[G(TICK)] = S(LISTEN),
                   [G(EVENT_WORD)] = S(LISTEN),
                   [G(I2C_WORK)] = S(AWAIT_BUS),
                   [G(TIMEOUT)] = S(AWAIT_BUS_FOR_RESET)},
    [S(AWAIT_BUS)] = {[G(TICK)] = S(AWAIT_BUS), [G(EVENT_WORD)] = S(AWAIT_BUS), [G(BUS_GRANTED)] = S(TRANSFER)},
    [S(TRANSFER)] = {[G(TICK)] = S(TRANSFER),
                     [G(EVENT_WORD)] = S(TRANSFER),
                     [G(TRANSFER_DONE)] = S(LISTEN),
                     [G(BUS_ERROR)] = S(LISTEN),
                     [G(TIMEOUT)] = S(RESET_HOLD)},
    [S(AWAIT_BUS_FOR_RESET)] = {[G(TICK)] = S(AWAIT_BUS_FOR_RESET),
                                [G(EVENT_WORD)] = S(AWAIT_BUS_FOR_RESET),
                                [G(BUS_GRANTED)] = S(RESET_HOLD)},
    [S(RESET_HOLD)] = {[G(TICK)] = S(RESET_HOLD),
                       [G(EVENT_WORD)] = S(RESET_HOLD),
                       [G(TRANSFER_DONE)] = S(RESET_HOLD),
                       [G(TIMEOUT)] = S(RESET_RECOVER)},
    [S(RESET_RECOVER)] = {[G(TICK)] = S(RESET_RECOVER),
                          [G(EVENT_WORD)] = S(RESET_RECOVER),
                          [G(TRANSFER_DONE)] = S(RESET_RECOVER),
                          [G(TIMEOUT)] = S(LISTEN)},
};

/* A pair with a next state but no callback here is accepted and does nothing, as with key words
   during a reset. In Listen, I2C_WORK and TIMEOUT share one callback; the next state remembers
   what the bus was requested for, so the grant starts either a transfer or the reset. */
static const FsmCallback caaKeybedCoproCallbacks[KEYBED_STATE_COUNT][KEYBED_SIGNAL_COUNT] = {
    [S(CREATED)] = {[G(INIT)] = Keybed_Copro_FSM_vInit},
    [S(LISTEN)] = {[G(TICK)] = Keybed_Copro_FSM_vMonitorHeartbeatAndConfig,
                   [G(EVENT_WORD)] = Keybed_Copro_FSM_vProcessUARTRx,
                   [G(I2C_WORK)] = Keybed_Copro_FSM_vRequestI2C,
                   [G(TIMEOUT)] = Keybed_Copro_FSM_vRequestI2C},
    [S(AWAIT_BUS)] = {[G(EVENT_WORD)] = Keybed_Copro_FSM_vProcessUARTRx,
                      [G(BUS_GRANTED)] = Keybed_Copro_FSM_vStartI2CTxRx},
    [S(TRANSFER)] = {[G(EVENT_WORD)] = Keybed_Copro_FSM_vProcessUARTRx,
                     [G(TRANSFER_DONE)] = Keybed_Copro_FSM_vReleaseI2C,
                     [G(BUS_ERROR)] = Keybed_Copro_FSM_vReInitAndReleaseI2C,
                     [G(TIMEOUT)] = Keybed_Copro_FSM_vStartReset},
    [S(AWAIT_BUS_FOR_RESET)] = {[G(BUS_GRANTED)] = Keybed_Copro_FSM_vStartReset},
    [S(RESET_HOLD)] = {[G(TICK)] = Keybed_Copro_FSM_vMonitorTimeout, [G(TIMEOUT)] = Keybed_Copro_FSM_vFinishReset},
    [S(RESET_RECOVER)] = {[G(TICK)] = Keybed_Copro_FSM_vMonitorTimeout, [G(TIMEOUT)] = Keybed_Copro_FSM_vReleaseI2C},
};

/* The tables are passed as pointers to their first elements, so the two counts must match the
   dimensions of both. */
static const FsmMachine csKeybedCoproFSM = {
    .pcErrorHandlerName = "vKeybedCoproFSMErrorHandler",
    .peState = &eStateKeybedCoproFSM,
    .pauTransitions = &caaKeybedCoproTransitions[0][0],
    .papfCallbacks = &caaKeybedCoproCallbacks[0][0],
    .uStates = KEYBED_STATE_COUNT,
    .uSignals = KEYBED_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueueKeybedCopro[KEYBED_COPRO_QUEUE_LENGTH];

/* Sets the state directly, without a dispatch, so no callback runs. */
void Keybed_Copro_FSM_vResetState(void) { eStateKeybedCoproFSM = KEYBED_STATE_CREATED; }

void Keybed_Copro_vCreateTask(void) {
  /* The task starts with the INIT signal, so the state has to be Created by then. */
  if (Sch_eCreateTask(vKeybedCoproFSMTask, KEYBED_COPRO_PRIORITY, asQueueKeybedCopro, KEYBED_COPRO_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

void vKeybedCoproFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csKeybedCoproFSM, psEvent); }
