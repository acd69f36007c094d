#include "midi_jack/midi_jack_out_fsm.h"

#include <stdbool.h>
#include <stddef.h>

#include "fsm/fsm.h"
#include "midi/ump_to_midi1.h"
#include "midi_jack/midi_jack_out_merge.h"
#include "midi_jack/midi_jack_out_ring.h"
#include "midi_jack/midi_jack_uart.h"
#include "port/port.h"
#include "scheduler/scheduler_project.h"
#include "system/error_handler.h"
#include "system/trace_log.h"

#define MIDI_JACK_OUT_CABLE 0u

uint32_t eStateMidiJackOutFSM = MIDI_JACK_OUT_STATE_CREATED;
static UmpToMidi1 sMidiJackOutConverter;
static bool bSetUp;
/* The restart after an overrun waits for room in the task's queue. */
static bool bRestartPending;
static SchEvent asQueueMidiJackOut[MIDI_JACK_OUT_QUEUE_LENGTH];

void MIDI_Jack_Out_vResetState(void) {
  eStateMidiJackOutFSM = MIDI_JACK_OUT_STATE_CREATED;
  bSetUp = false;
  bRestartPending = false;
  MIDI_Jack_Out_vResetRing();
  MIDI_Jack_Out_Merge_vInit(NULL);
}

/* The merge stage's output: a UMP that cannot be converted counts as refused. */
static int32_t eConvertUMP(const Ump *psUmp) { return UMP_TO_MIDI1_eConvertUMP(&sMidiJackOutConverter, psUmp); }

/* The restart after an overrun finds everything set up: what was appended
 * since the ring drained waits there. Its data-ready event may have come
 * before the restart, while the task still ignored everything, so it is
 * told again (a second one finds nothing to send). */
static void MIDI_Jack_Out_vInit(SchEvent *psEvent) {
  (void)psEvent;
  if (bSetUp) {
    if (MIDI_Jack_Out_uGetBytesWaiting() != 0u) {
      (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, MIDI_JACK_OUT_SIGNAL_DATA_READY, 0);
    }
    return;
  }
  MIDI_Jack_vRegisterUartCallbacks();
  (void)UMP_TO_MIDI1_eInit(&sMidiJackOutConverter, MIDI_JACK_OUT_CABLE);
  (void)UMP_TO_MIDI1_eRegisterCallback(&sMidiJackOutConverter, UMP_TO_MIDI1_CALLBACK_BYTES,
                                       (UmpToMidi1Callback){.pfBytes = MIDI_Jack_Out_iAppend});
  MIDI_Jack_Out_Merge_vInit(eConvertUMP);
  if (SchProj_eRegisterTaskTick(MIDI_JACK_OUT_PRIORITY, MIDI_JACK_OUT_TICK_SLOT) != SCH_OK) {
    TraceLog_vError("%s: Failed to register task tick: %d\n", "MIDI_Jack_Out_vInit", (int)MIDI_JACK_OUT_TICK_SLOT);
  }
  bSetUp = true;
}

static void MIDI_Jack_Out_vCallbackTick(SchEvent *psEvent) {
  (void)psEvent;
  MIDI_Jack_Out_Merge_vTick();
}

/* A data-ready event with nothing waiting (told twice) goes back to idle. */
static void MIDI_Jack_Out_vSendBuffer(SchEvent *psEvent) {
  (void)psEvent;
  if (MIDI_Jack_Out_iSendNextChunk() == MIDI_JACK_OUT_NOTHING_WAITING) {
    (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, MIDI_JACK_OUT_SIGNAL_TRANSMITTED, 0);
  }
}

#define RESET_TO_FIRST [MIDI_JACK_OUT_SIGNAL_RESET] = MIDI_JACK_OUT_STATE_CREATED

static const uint8_t aaMidiJackOutFSMTransitions[MIDI_JACK_OUT_STATE_COUNT][MIDI_JACK_OUT_SIGNAL_COUNT] = {
    [MIDI_JACK_OUT_STATE_ERROR] = {RESET_TO_FIRST},
    [MIDI_JACK_OUT_STATE_CREATED] =
        {
            RESET_TO_FIRST,
            [MIDI_JACK_OUT_SIGNAL_INIT] = MIDI_JACK_OUT_STATE_IDLE,
            [MIDI_JACK_OUT_SIGNAL_TICK] = MIDI_JACK_OUT_STATE_CREATED,
        },
    [MIDI_JACK_OUT_STATE_IDLE] =
        {
            RESET_TO_FIRST,
            [MIDI_JACK_OUT_SIGNAL_TICK] = MIDI_JACK_OUT_STATE_IDLE,
            [MIDI_JACK_OUT_SIGNAL_DATA_READY] = MIDI_JACK_OUT_STATE_SENDING,
        },
    [MIDI_JACK_OUT_STATE_SENDING] =
        {
            RESET_TO_FIRST,
            [MIDI_JACK_OUT_SIGNAL_TICK] = MIDI_JACK_OUT_STATE_SENDING,
            [MIDI_JACK_OUT_SIGNAL_DATA_READY] = MIDI_JACK_OUT_STATE_SENDING,
            [MIDI_JACK_OUT_SIGNAL_TRANSMITTED] = MIDI_JACK_OUT_STATE_IDLE,
        },
};

static const FsmCallback aaMidiJackOutFSMEventCallbacks[MIDI_JACK_OUT_STATE_COUNT][MIDI_JACK_OUT_SIGNAL_COUNT] = {
    [MIDI_JACK_OUT_STATE_CREATED] = {[MIDI_JACK_OUT_SIGNAL_INIT] = MIDI_Jack_Out_vInit},
    [MIDI_JACK_OUT_STATE_IDLE] =
        {
            [MIDI_JACK_OUT_SIGNAL_TICK] = MIDI_Jack_Out_vCallbackTick,
            [MIDI_JACK_OUT_SIGNAL_DATA_READY] = MIDI_Jack_Out_vSendBuffer,
        },
    [MIDI_JACK_OUT_STATE_SENDING] = {[MIDI_JACK_OUT_SIGNAL_TICK] = MIDI_Jack_Out_vCallbackTick},
};

static const FsmMachine csMidiJackOutFSM = {
    .pcErrorHandlerName = "vMidiJackOutFSMErrorHandler",
    .peState = &eStateMidiJackOutFSM,
    .pauTransitions = &aaMidiJackOutFSMTransitions[0][0],
    .papfCallbacks = &aaMidiJackOutFSMEventCallbacks[0][0],
    .uStates = MIDI_JACK_OUT_STATE_COUNT,
    .uSignals = MIDI_JACK_OUT_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

/* Its queue had no room for the restart: it takes its events until there
 * is (a full queue makes it run). */
void vMidiJackOutFSMTask(SchEvent *psEvent) {
  Fsm_vDispatch(&csMidiJackOutFSM, psEvent);
  if (bRestartPending) {
    MIDI_Jack_Out_vRecover();
  }
}

void MIDI_Jack_Out_vCreateTask(void) {
  if (Sch_eCreateTask(vMidiJackOutFSMTask, MIDI_JACK_OUT_PRIORITY, asQueueMidiJackOut, MIDI_JACK_OUT_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, MIDI_JACK_UART) != SCH_OK) {
    Error_Handler();
  }
}

int32_t MIDI_Jack_Out_eQueueTx(const Ump *psUmp) { return MIDI_Jack_Out_Merge_ePushUMP(psUmp) == 0 ? 0 : 1; }

/* Reset and init go together or not at all: a reset alone would leave the
 * task created, where data-ready is invalid. Without room for both the task
 * posts them itself once it has room (its running event still counts). */
void MIDI_Jack_Out_vRecover(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  bRestartPending = Sch_uGetLevelQueue(MIDI_JACK_OUT_PRIORITY) + 2u > MIDI_JACK_OUT_QUEUE_LENGTH;
  if (!bRestartPending) {
    (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, SCH_SIGNAL_RESET, 0);
    (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, SCH_SIGNAL_INIT, 0);
  }
  Port_vIrqRestore(uMask);
}
