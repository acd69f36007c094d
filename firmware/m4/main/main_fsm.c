#include "main/main_fsm.h"

#include "fsm/fsm.h"
#include "main/main_fsm_callbacks.h"

uint32_t eStateMainFSM = MAIN_STATE_INITIAL;

static const uint8_t aaMainFSMTransitions[MAIN_STATE_COUNT][MAIN_SIGNAL_COUNT] = {
    [MAIN_STATE_INITIAL] = {[MAIN_SIGNAL_INIT] = MAIN_STATE_CHOOSING},
    [MAIN_STATE_CHOOSING] =
        {
            [MAIN_SIGNAL_START_NORMAL] = MAIN_STATE_DETACHED,
            [MAIN_SIGNAL_START_ENGINEERING] = MAIN_STATE_MAIN,
            [MAIN_SIGNAL_START_DFU] = MAIN_STATE_DFU,
        },
    [MAIN_STATE_DETACHED] =
        {
            [MAIN_SIGNAL_TICK] = MAIN_STATE_DETACHED,
            [MAIN_SIGNAL_LINUX_ATTACHED] = MAIN_STATE_ATTACHED,
        },
    [MAIN_STATE_ATTACHED] =
        {
            [MAIN_SIGNAL_TICK] = MAIN_STATE_ATTACHED,
            [MAIN_SIGNAL_ATTACHED_DONE] = MAIN_STATE_HANDSHAKE,
            [MAIN_SIGNAL_SHUT_DOWN] = MAIN_STATE_SHUT_DOWN,
        },
    [MAIN_STATE_HANDSHAKE] =
        {
            [MAIN_SIGNAL_TICK] = MAIN_STATE_HANDSHAKE,
            [MAIN_SIGNAL_REMOTE_DATA_RECEIVED] = MAIN_STATE_MAIN,
            [MAIN_SIGNAL_REMOTE_DATA_TIMEOUT] = MAIN_STATE_MAIN,
            [MAIN_SIGNAL_SHUT_DOWN] = MAIN_STATE_SHUT_DOWN,
        },
    [MAIN_STATE_MAIN] =
        {
            [MAIN_SIGNAL_TICK] = MAIN_STATE_MAIN,
            [MAIN_SIGNAL_USB_DFU_DETACH] = MAIN_STATE_MAIN,
            [MAIN_SIGNAL_SHUT_DOWN] = MAIN_STATE_SHUT_DOWN,
        },
    [MAIN_STATE_DFU] =
        {
            [MAIN_SIGNAL_TICK] = MAIN_STATE_DFU,
            [MAIN_SIGNAL_SHUT_DOWN] = MAIN_STATE_SHUT_DOWN,
        },
    [MAIN_STATE_SHUT_DOWN] =
        {
            [MAIN_SIGNAL_TICK] = MAIN_STATE_SHUT_DOWN,
            [MAIN_SIGNAL_USB_DFU_DETACH] = MAIN_STATE_SHUT_DOWN,
            [MAIN_SIGNAL_SHUT_DOWN] = MAIN_STATE_SHUT_DOWN,
        },
};

static const FsmCallback aaMainFSMEventCallbacks[MAIN_STATE_COUNT][MAIN_SIGNAL_COUNT] = {
    [MAIN_STATE_INITIAL] = {[MAIN_SIGNAL_INIT] = Main_FSM_vInit},
    [MAIN_STATE_CHOOSING] =
        {
            [MAIN_SIGNAL_START_NORMAL] = Main_FSM_vInitStageDetached,
            [MAIN_SIGNAL_START_ENGINEERING] = Main_FSM_vInitEngineering,
            [MAIN_SIGNAL_START_DFU] = Main_FSM_vInitDFU,
        },
    [MAIN_STATE_DETACHED] =
        {
            [MAIN_SIGNAL_TICK] = Main_FSM_vServiceDetached,
            [MAIN_SIGNAL_LINUX_ATTACHED] = Main_FSM_vInitStageAttached,
        },
    [MAIN_STATE_ATTACHED] =
        {
            [MAIN_SIGNAL_TICK] = Main_FSM_vServiceAttached,
            [MAIN_SIGNAL_ATTACHED_DONE] = Main_FSM_vInitStageHandshake,
            [MAIN_SIGNAL_SHUT_DOWN] = Main_FSM_vShutdown,
        },
    [MAIN_STATE_HANDSHAKE] =
        {
            [MAIN_SIGNAL_TICK] = Main_FSM_vServiceHandshake,
            [MAIN_SIGNAL_REMOTE_DATA_RECEIVED] = Main_FSM_vInitStageMain,
            [MAIN_SIGNAL_REMOTE_DATA_TIMEOUT] = Main_FSM_vInitStageMain,
            [MAIN_SIGNAL_SHUT_DOWN] = Main_FSM_vShutdown,
        },
    [MAIN_STATE_MAIN] =
        {
            [MAIN_SIGNAL_TICK] = Main_FSM_vServiceMain,
            [MAIN_SIGNAL_USB_DFU_DETACH] = Main_FSM_vDetachDFU,
            [MAIN_SIGNAL_SHUT_DOWN] = Main_FSM_vShutdown,
        },
    [MAIN_STATE_DFU] =
        {
            [MAIN_SIGNAL_TICK] = Main_FSM_vServiceDFU,
            [MAIN_SIGNAL_SHUT_DOWN] = Main_FSM_vShutdown,
        },
};

static const FsmMachine csMainFSM = {
    .pcErrorHandlerName = "vMainFSMErrorHandler",
    .peState = &eStateMainFSM,
    .pauTransitions = &aaMainFSMTransitions[0][0],
    .papfCallbacks = &aaMainFSMEventCallbacks[0][0],
    .uStates = MAIN_STATE_COUNT,
    .uSignals = MAIN_SIGNAL_COUNT,
    .bFatalOnInvalid = true,
};

void vMainFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csMainFSM, psEvent); }

void Main_FSM_vResetState(void) { eStateMainFSM = MAIN_STATE_INITIAL; }
