/*
 * Drives the K32's main coprocessor over two paths: UART words with keybed events, and I2C polling
 * for settings and the control report. A tick while listening asks the arbiter for the bus, and a
 * grant does one job. A finished receive goes through the snapshot ring to vCompare, which routes
 * encoder and pedal changes to MIDI and HID. Heartbeat words clear a counter of granted accesses;
 * too high a count, or an overdue receive, resets the chip. Callbacks post signals and leave state
 * changes to the tables.
 */
#include "k32/k32_main_copro.h"

#include <stdbool.h>
#include <stddef.h>
#include <string.h>

#include "arbiter/arbiter_i2c.h"
#include "copro/copro_polling.h"
#include "fsm/fsm.h"
#include "k32/k32_copro_reports.h"
#include "k32/k32_main_copro_config.h"
#include "k32/k32_snapshot_ring.h"
#include "keybed/keybed.h"
#include "keybed/keybed_uart_link.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "pedals/pedals.h"
#include "routing/routing.h"
#include "routing/routing_midi.h"
#include "scheduler/scheduler_project.h"
#include "system/byte_order.h"
#include "system/error_handler.h"
#include "system/trace_log.h"

#define GD32_REG_CONTROLS 16u
/* The report fills bytes 0 to 22 of a 24-byte slot: id, 16 bytes of positions, 4 of pedal inputs
   and 2 more. */
#define MAIN_STRIDE 24u
#define MAIN_REPORT_ID 0x02u
#define MAIN_ENCODERS 8u
#define MAIN_FIRST_POSITION 1u
#define MAIN_PEDAL_BYTES_FIRST 17u

#define MAIN_DEST_MIDI (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN | ROUTING_DEST_MIDI_LINUX)
#define MAIN_DEST_HID (ROUTING_DEST_HID_USB | ROUTING_DEST_HID_LINUX)

#define S(name) K32_MAIN_STATE_##name
#define G(name) K32_MAIN_SIGNAL_##name

/* Signal 1 leads every state to Created (the dispatcher's rule). */
const uint8_t caaK32MainCoproTransitions[K32_MAIN_STATE_COUNT][K32_MAIN_SIGNAL_COUNT] = {
    [S(CREATED)] = {[G(INIT)] = S(LISTEN)},
    [S(LISTEN)] = {[G(TICK)] = S(AWAIT_BUS), [G(EVENT_WORD)] = S(LISTEN)},
    [S(AWAIT_BUS)] = {[G(TICK)] = S(AWAIT_BUS), [G(EVENT_WORD)] = S(AWAIT_BUS), [G(BUS_GRANTED)] = S(TRANSFER)},
    [S(TRANSFER)] = {[G(TICK)] = S(TRANSFER),
                     [G(EVENT_WORD)] = S(TRANSFER),
                     [G(TRANSFER_DONE)] = S(LISTEN),
                     [G(RECEIVE_STARTED)] = S(RECEIVE),
                     [G(BUS_ERROR)] = S(LISTEN),
                     [G(TIMEOUT)] = S(RESET_HOLD)},
    [S(RECEIVE)] = {[G(TICK)] = S(RECEIVE),
                    [G(EVENT_WORD)] = S(RECEIVE),
                    [G(TRANSFER_DONE)] = S(LISTEN),
                    [G(TIMEOUT)] = S(RESET_HOLD)},
    [S(RESET_HOLD)] = {[G(TICK)] = S(RESET_HOLD),
                       [G(EVENT_WORD)] = S(RESET_HOLD),
                       [G(TRANSFER_DONE)] = S(RESET_HOLD),
                       [G(TIMEOUT)] = S(RESET_RECOVER)},
    [S(RESET_RECOVER)] = {[G(TICK)] = S(RESET_RECOVER),
                          [G(EVENT_WORD)] = S(RESET_RECOVER),
                          [G(TRANSFER_DONE)] = S(RESET_RECOVER),
                          [G(TIMEOUT)] = S(LISTEN)},
};

uint32_t eStateK32MainCoproFSM = K32_MAIN_STATE_CREATED;

static uint8_t asBufferERP[K32_SNAPSHOT_RING_LENGTH * MAIN_STRIDE];
static K32SnapshotRing sRing = {asBufferERP, MAIN_STRIDE, MAIN_REPORT_ID, "K32_Main_Copro_vProcessBufferNew", 0, 0};
/* Stays set through a chip reset; K32_Main_Copro_vResetState clears it. */
static bool bReferenceTaken;
static CoproDriverObject sObject;
static CoproTimeout sTimeout;
static uint32_t uCounterMonitorHeartbeat;

static const CoproErrorSignals csErrorSignals = {K32_MAIN_SIGNAL_BUS_ERROR, K32_MAIN_SIGNAL_TIMEOUT,
                                                 K32_MAIN_SIGNAL_IMPLEMENTATION_ERROR};

void K32_Main_Copro_vResetState(void) {
  K32Ring_vReset(&sRing);
  bReferenceTaken = false;
  uCounterMonitorHeartbeat = 0;
  eStateK32MainCoproFSM = K32_MAIN_STATE_CREATED;
}

uint32_t K32_Main_Copro_uGetHeartbeatCounter(void) { return uCounterMonitorHeartbeat; }

uint8_t *K32_Main_Copro_puGetReport(void) { return K32Ring_puReference(&sRing); }

int32_t K32_Main_Copro_iGetCurrValuePedal(uint32_t uInput) {
  return uInput < K32_MAIN_COPRO_PEDAL_INPUTS
             ? ByteOrder_uGetU16(&K32Ring_puReference(&sRing)[MAIN_PEDAL_BYTES_FIRST + 2u * uInput])
             : 0;
}

/* ---- the control block -------------------------------------------------- */

static uint16_t uPosition(const uint8_t *puSnapshot, uint32_t uEncoder) {
  return ByteOrder_uGetU16(&puSnapshot[MAIN_FIRST_POSITION + 2u * uEncoder]);
}

static void vCompare(const uint8_t *puReference, uint8_t *puSnapshot) {
  uint32_t uGroups = 0;
  uint8_t uEncoders = ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_ENCODERS);
  for (uint32_t e = 0; e < MAIN_ENCODERS; e++) {
    uint16_t uNew = uPosition(puSnapshot, e);
    if (uNew == uPosition(puReference, e)) {
      continue;
    }
    Ump sUmp;
    /* Without a MIDI destination the encoder module still gets the new position, so its value does
       not fall behind the hardware. */
    if ((uEncoders & MAIN_DEST_MIDI) == 0u) {
      ERP_vUpdateValueRaw(e, uNew);
    } else if (ERP_iCreateMIDIMessageAngle(e, uNew, &sUmp) == 0) {
      (void)ROUTING_MIDI_eControlTx(&sUmp, ROUTING_GROUP_ENCODERS);
    }
  }
  /* Compares all 16 position bytes at once: the HID report carries every encoder, so one changed
     position is enough to send it. */
  if ((uEncoders & MAIN_DEST_HID) != 0u &&
      memcmp(&puReference[MAIN_FIRST_POSITION], &puSnapshot[MAIN_FIRST_POSITION], 2u * MAIN_ENCODERS) != 0) {
    uGroups |= 1u << ROUTING_GROUP_ENCODERS;
  }
  uint8_t uPedals = ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_PEDALS);
  if ((uPedals & MAIN_DEST_MIDI) != 0u) {
    Pedals_vProcessMIDI(puReference, puSnapshot);
  }
  if ((uPedals & MAIN_DEST_HID) != 0u) {
    Pedals_vProcessHID(puReference, puSnapshot, &uGroups);
  }
  /* Runs whatever the pedal routing is, and is given uGroups so that it can add to the same
     report. */
  Pedals_vProcessDetection(puReference, puSnapshot, &uGroups);
  if (uGroups != 0u) {
    (void)ROUTING_CONTROLS_iHIDReportTx(puSnapshot, K32_REPORT_MAIN_LENGTH, uGroups);
  }
}

/* The first snapshot gives the template module the encoders' positions. */
static void K32_Main_Copro_vProcessBufferNew(void) {
  /* Must come before K32Ring_vTakeNew: vCompare may turn position differences into MIDI angle
     messages, so the starting positions have to be in place first. */
  if (!bReferenceTaken) {
    const uint8_t *puSnapshot = K32Ring_puWrite(&sRing);
    for (uint32_t e = 0; e < MAIN_ENCODERS; e++) {
      ERP_vUpdateValueRaw(e, uPosition(puSnapshot, e));
    }
    bReferenceTaken = true;
  }
  K32Ring_vTakeNew(&sRing, vCompare);
}

/* ---- the machine -------------------------------------------------------- */

static const CoproPollingModule csModule = {
    .uPriority = K32_MAIN_COPRO_PRIORITY,
    .uAddress = K32_MAIN_COPRO_ADDRESS,
    .uOption = 0,
    .cResetPort = 'A',
    .uResetPin = 13,
    .pcNameStartReset = "K32_Main_Copro_FSM_vStartReset",
    .pcNameFinishReset = "K32_Main_Copro_FSM_vFinishReset",
    .psDriver = &sObject,
    .psTimeout = &sTimeout,
    .pfRequestRefresh = K32_Main_Copro_Config_vRequestRefresh,
    .pfProcessBufferNew = K32_Main_Copro_vProcessBufferNew,
};

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(K32_MAIN_COPRO_PRIORITY, uSignal, 0); }

static void vGranted(void) { vPost(K32_MAIN_SIGNAL_BUS_GRANTED); }
static void vRxComplete(void) { vPost(K32_MAIN_SIGNAL_TRANSFER_DONE); }
/* The error is logged without a signal. A receive that fails this way therefore stays in the
   receive state until its timeout, which leads to a chip reset. */
static void vError(uint32_t uErrorCode) {
  TraceLog_vError("Main Copro: I2c failed with error code: 0x%08lx\n", (unsigned long)uErrorCode);
}

static const ArbiterI2CCallbacks csCallbacksArbiter = {vGranted, NULL, vRxComplete, vError};

static void K32_Main_Copro_FSM_vInit(SchEvent *psEvent) {
  (void)psEvent;
  /* Cleared before CoproPolling_vBindDriver, which gets both objects through csModule; clearing
     them later could wipe what it set up. */
  sObject = (CoproDriverObject){0};
  sTimeout = (CoproTimeout){0};
  uCounterMonitorHeartbeat = 0;
  CoproPolling_vBindDriver(&csModule);
  /* A refusal is logged and start-up goes on, but the listen state requests the bus on ticks, so
     polling depends on this registration. */
  if (SchProj_eRegisterTaskTick(K32_MAIN_COPRO_PRIORITY, K32_MAIN_COPRO_TICK_SLOT) != SCH_OK) {
    TraceLog_vError("%s: Failed to register task tick: %d\n", "K32_Main_Copro_FSM_vInit",
                    (int)K32_MAIN_COPRO_TICK_SLOT);
  }
  /* The keybed is initialised before the link starts, because from then on UART words can arrive
     as event signals for this task. */
  Keybed_vInit();
  KeybedUartLink_vStart(K32_MAIN_COPRO_PRIORITY, K32_MAIN_SIGNAL_EVENT_WORD);
  K32_Main_Copro_Config_vRequestRefresh();
}

static void K32_Main_Copro_FSM_vProcessUARTRx(SchEvent *psEvent) {
  /* The event's value carries the UART word. Keybed_eProcessEvent handles it, and its result is
     used here just to spot a heartbeat. */
  if (Keybed_eProcessEvent(psEvent->uValue) == KEYBED_HEARTBEAT) {
    uCounterMonitorHeartbeat = 0;
  }
}

/* The grant comes back through vGranted as a signal; meanwhile further ticks in the await-bus
   state have no callback, so no second request is made. */
static void K32_Main_Copro_FSM_vRequestI2C(SchEvent *psEvent) {
  (void)psEvent;
  (void)ArbiterI2C_eRequestAccess(&csCallbacksArbiter);
}

/* The heartbeat counts granted accesses, so a chip waiting for the bus
 * while another is reset is not taken for silent. */
static void K32_Main_Copro_FSM_vMonitorHeartbeatAndPollI2C(SchEvent *psEvent) {
  (void)psEvent;
  /* The test precedes the increment: with a limit of 3, four grants pass without a heartbeat and
     the fifth starts the reset. */
  if (uCounterMonitorHeartbeat > K32_MAIN_COPRO_HEARTBEAT_TIMEOUT) {
    uCounterMonitorHeartbeat = 0;
    TraceLog_vError("%s: Heartbeat timeout.\n", "K32_Main_Copro_FSM_vMonitorHeartbeatAndPollI2C");
    vPost(K32_MAIN_SIGNAL_TIMEOUT);
    return;
  }
  uCounterMonitorHeartbeat++;
  int32_t iResult;
  /* The chip's info comes first, then pending settings, and the controls are read once neither is
     due. The first two finish within the call, so their result is posted directly. */
  if (K32_Main_Copro_Config_uGetInfoState() != COPRO_INFO_READ) {
    iResult = K32_Main_Copro_Config_eReadInfo(&sObject);
  } else if (K32_Main_Copro_Config_uGetPending() != 0u) {
    iResult = K32_Main_Copro_Config_eUpdate(&sObject);
  } else {
    uint8_t *puSnapshot = K32Ring_puWrite(&sRing);
    /* Armed before the receive starts, so K32_Main_Copro_FSM_vMonitorTimeout does not run on an
       old deadline. */
    sTimeout = (CoproTimeout){0, COPRO_TIMEOUT_RECEIVE};
    /* Receives straight into the ring slot from byte 1 on: 23 - 1 = 22 bytes, leaving byte 0 to
       the id. */
    iResult = Copro_iReceiveControls(&sObject, GD32_REG_CONTROLS, &puSnapshot[1], K32_REPORT_MAIN_LENGTH - 1u);
    if (iResult == 0) {
      /* Success here means started, not done: vRxComplete posts the transfer-done signal later,
         and the bus stays held until then. */
      vPost(K32_MAIN_SIGNAL_RECEIVE_STARTED);
      return;
    }
  }
  vPost(iResult == 0 ? K32_MAIN_SIGNAL_TRANSFER_DONE
                     : CoproPolling_uCheckError("vCheckErrorI2C", iResult, &csErrorSignals));
}

static void K32_Main_Copro_FSM_vReleaseI2C(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReleaseBus();
}

static void K32_Main_Copro_FSM_vReInitAndReleaseI2C(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReInitAndReleaseBus();
}

/* The chip forgets its keys: every sounding key gets its note off. */
static void K32_Main_Copro_FSM_vStartReset(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vStartReset(&csModule);
  Keybed_vReleaseKeys();
}

/* Serves three states with one timer: an overdue receive, the reset hold and the recovery time.
   The state in which the timeout signal arrives decides what follows. */
static void K32_Main_Copro_FSM_vMonitorTimeout(SchEvent *psEvent) {
  (void)psEvent;
  if (CoproPolling_bMonitorTimeout(&sTimeout)) {
    vPost(K32_MAIN_SIGNAL_TIMEOUT);
  }
}

static void K32_Main_Copro_FSM_vProcessAndReleaseI2C(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vProcessRxAndReleaseBus(&csModule);
}

static void K32_Main_Copro_FSM_vFinishReset(SchEvent *psEvent) {
  (void)psEvent;
  /* The restarted chip gets the full allowance of grants before its silence leads to another
     reset. */
  uCounterMonitorHeartbeat = 0;
  CoproPolling_vFinishReset(&csModule);
  KeybedUartLink_vRestart();
}

/* Signals with a transition but no callback are accepted and dropped. That is the case for event
   words in both reset states, where a late transfer-done signal is tolerated as well. After a
   reset the bus is given back when the recovery time ends, by K32_Main_Copro_FSM_vReleaseI2C. */
static const FsmCallback caaCallbacks[K32_MAIN_STATE_COUNT][K32_MAIN_SIGNAL_COUNT] = {
    [S(CREATED)] = {[G(INIT)] = K32_Main_Copro_FSM_vInit},
    [S(LISTEN)] = {[G(TICK)] = K32_Main_Copro_FSM_vRequestI2C, [G(EVENT_WORD)] = K32_Main_Copro_FSM_vProcessUARTRx},
    [S(AWAIT_BUS)] = {[G(EVENT_WORD)] = K32_Main_Copro_FSM_vProcessUARTRx,
                      [G(BUS_GRANTED)] = K32_Main_Copro_FSM_vMonitorHeartbeatAndPollI2C},
    [S(TRANSFER)] = {[G(EVENT_WORD)] = K32_Main_Copro_FSM_vProcessUARTRx,
                     [G(TRANSFER_DONE)] = K32_Main_Copro_FSM_vReleaseI2C,
                     [G(BUS_ERROR)] = K32_Main_Copro_FSM_vReInitAndReleaseI2C,
                     [G(TIMEOUT)] = K32_Main_Copro_FSM_vStartReset},
    [S(RECEIVE)] = {[G(TICK)] = K32_Main_Copro_FSM_vMonitorTimeout,
                    [G(EVENT_WORD)] = K32_Main_Copro_FSM_vProcessUARTRx,
                    [G(TRANSFER_DONE)] = K32_Main_Copro_FSM_vProcessAndReleaseI2C,
                    [G(TIMEOUT)] = K32_Main_Copro_FSM_vStartReset},
    [S(RESET_HOLD)] = {[G(TICK)] = K32_Main_Copro_FSM_vMonitorTimeout,
                       [G(TIMEOUT)] = K32_Main_Copro_FSM_vFinishReset},
    [S(RESET_RECOVER)] = {[G(TICK)] = K32_Main_Copro_FSM_vMonitorTimeout,
                          [G(TIMEOUT)] = K32_Main_Copro_FSM_vReleaseI2C},
};

static const FsmMachine csMachine = {
    .pcErrorHandlerName = "vK32MainCoproFSMErrorHandler",
    .peState = &eStateK32MainCoproFSM,
    .pauTransitions = &caaK32MainCoproTransitions[0][0],
    .papfCallbacks = &caaCallbacks[0][0],
    .uStates = K32_MAIN_STATE_COUNT,
    .uSignals = K32_MAIN_SIGNAL_COUNT,
    .bFatalOnInvalid = false,
};

static SchEvent asQueue[K32_MAIN_COPRO_QUEUE_LENGTH];

void K32_Main_Copro_vCreateTask(void) {
  /* A task that cannot be created goes to Error_Handler, unlike a refused tick, which is merely
     logged. */
  if (Sch_eCreateTask(vK32MainCoproFSMTask, K32_MAIN_COPRO_PRIORITY, asQueue, K32_MAIN_COPRO_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

void vK32MainCoproFSMTask(SchEvent *psEvent) { Fsm_vDispatch(&csMachine, psEvent); }
