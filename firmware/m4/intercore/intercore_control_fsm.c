#include "intercore/intercore_control_fsm.h"

#include "fsm/fsm.h"
#include "intercore/intercore_control_commands_out.h"
#include "intercore/intercore_control_fsm_callbacks.h"
#include "system/error_handler.h"

uint32_t eStateIntercoreControlFSM = INTERCORE_CONTROL_STATE_NOT_OPEN;

#define RESET_TO_FIRST [INTERCORE_CONTROL_SIGNAL_RESET] = INTERCORE_CONTROL_STATE_NOT_OPEN

static const uint8_t aaIntercoreControlFSMTransitions[INTERCORE_CONTROL_STATE_COUNT][INTERCORE_CONTROL_SIGNAL_COUNT] = {
    [INTERCORE_CONTROL_STATE_ERROR] = {RESET_TO_FIRST},
    [INTERCORE_CONTROL_STATE_NOT_OPEN] =
        {
            RESET_TO_FIRST,
            [INTERCORE_CONTROL_SIGNAL_INIT] = INTERCORE_CONTROL_STATE_NOT_OPEN,
            [INTERCORE_CONTROL_SIGNAL_CHANNEL_OPENED] = INTERCORE_CONTROL_STATE_EXPECT_LENGTH,
        },
    [INTERCORE_CONTROL_STATE_EXPECT_LENGTH] =
        {
            RESET_TO_FIRST,
            [INTERCORE_CONTROL_SIGNAL_DATA] = INTERCORE_CONTROL_STATE_EXPECT_LENGTH,
            [INTERCORE_CONTROL_SIGNAL_LENGTH_NO_PAYLOAD] = INTERCORE_CONTROL_STATE_EXPECT_COMMAND_NO_PAYLOAD,
            [INTERCORE_CONTROL_SIGNAL_LENGTH_PAYLOAD] = INTERCORE_CONTROL_STATE_EXPECT_COMMAND_PAYLOAD,
        },
    [INTERCORE_CONTROL_STATE_EXPECT_COMMAND_NO_PAYLOAD] =
        {
            RESET_TO_FIRST,
            [INTERCORE_CONTROL_SIGNAL_DATA] = INTERCORE_CONTROL_STATE_EXPECT_LENGTH,
        },
    [INTERCORE_CONTROL_STATE_EXPECT_COMMAND_PAYLOAD] =
        {
            RESET_TO_FIRST,
            [INTERCORE_CONTROL_SIGNAL_DATA] = INTERCORE_CONTROL_STATE_PAYLOAD,
        },
    [INTERCORE_CONTROL_STATE_PAYLOAD] =
        {
            RESET_TO_FIRST,
            [INTERCORE_CONTROL_SIGNAL_DATA] = INTERCORE_CONTROL_STATE_PAYLOAD,
            [INTERCORE_CONTROL_SIGNAL_PAYLOAD_COMPLETE] = INTERCORE_CONTROL_STATE_EXPECT_LENGTH,
        },
};

static const FsmCallback aaIntercoreControlFSMEventCallbacks[INTERCORE_CONTROL_STATE_COUNT]
                                                            [INTERCORE_CONTROL_SIGNAL_COUNT] = {
    [INTERCORE_CONTROL_STATE_NOT_OPEN] = {[INTERCORE_CONTROL_SIGNAL_INIT] = Intercore_Control_vInit},
    [INTERCORE_CONTROL_STATE_EXPECT_LENGTH] = {[INTERCORE_CONTROL_SIGNAL_DATA] = Intercore_Control_vSizeParse},
    [INTERCORE_CONTROL_STATE_EXPECT_COMMAND_NO_PAYLOAD] =
        {[INTERCORE_CONTROL_SIGNAL_DATA] = Intercore_Control_vCommandStore},
    [INTERCORE_CONTROL_STATE_EXPECT_COMMAND_PAYLOAD] =
        {[INTERCORE_CONTROL_SIGNAL_DATA] = Intercore_Control_vCommandStore},
    [INTERCORE_CONTROL_STATE_PAYLOAD] = {[INTERCORE_CONTROL_SIGNAL_DATA] = Intercore_Control_vPayloadProcess},
};

static const FsmMachine csIntercoreControlFSM = {
    .pcErrorHandlerName = "vIntercoreControlFSMErrorHandler",
    .peState = &eStateIntercoreControlFSM,
    .pauTransitions = &aaIntercoreControlFSMTransitions[0][0],
    .papfCallbacks = &aaIntercoreControlFSMEventCallbacks[0][0],
    .uStates = INTERCORE_CONTROL_STATE_COUNT,
    .uSignals = INTERCORE_CONTROL_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueueIntercoreControl[INTERCORE_CONTROL_QUEUE_LENGTH];

void vIntercoreControlFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csIntercoreControlFSM, psEvent); }

void Intercore_Control_vCreateTask(void) {
  if (Sch_eCreateTask(vIntercoreControlFSMTask, INTERCORE_CONTROL_PRIORITY, asQueueIntercoreControl,
                      INTERCORE_CONTROL_QUEUE_LENGTH, SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

void Intercore_Control_vResetState(void) {
  eStateIntercoreControlFSM = INTERCORE_CONTROL_STATE_NOT_OPEN;
  Intercore_Control_vResetParser();
  Intercore_Control_vResetStream();
}
