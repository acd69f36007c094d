/*
 * Carries out the steps of the touch-strip's polling machine: asking for the bus, making one
 * access per grant, and releasing the bus or resetting the chip. Handlers and bus callbacks report
 * outcomes by posting signals to the task's own queue, which drive the next step. The driver
 * object and timeout are shared with the common polling code through the module description, so
 * vInit must bind them before any access.
 */
#include "touchstrip/touchstrip_copro_fsm_callbacks.h"

#include <stddef.h>

#include "arbiter/arbiter_i2c.h"
#include "copro/copro_driver.h"
#include "copro/copro_polling.h"
#include "routing/routing.h"
#include "scheduler/scheduler_project.h"
#include "system/trace_log.h"
#include "touchstrip/touchstrip_copro_config.h"
#include "touchstrip/touchstrip_copro_fsm.h"
#include "touchstrip/touchstrip_copro_report.h"

#define TOUCHSTRIP_COPRO_REG_CONTROLS 5u
#define TOUCHSTRIP_COPRO_REG_RAW 6u
#define TOUCHSTRIP_COPRO_RAW_LENGTH 13u
#define TOUCHSTRIP_COPRO_RAW_REPORT_ID 0x40u

static CoproDriverObject sObject;
static CoproTimeout sTimeout;

static const CoproPollingModule csModule = {
    .uPriority = TOUCHSTRIP_COPRO_PRIORITY,
    .uAddress = TOUCHSTRIP_COPRO_ADDRESS,
    .uOption = 0,
    .cResetPort = 'F',
    .uResetPin = 3,
    .pcNameStartReset = "Touchstrip_Copro_FSM_vStartReset",
    .pcNameFinishReset = "Touchstrip_Copro_FSM_vFinishReset",
    .psDriver = &sObject,
    .psTimeout = &sTimeout,
    .pfRequestRefresh = Touchstrip_Copro_Config_vRequestRefresh,
    .pfProcessBufferNew = Touchstrip_Copro_vProcessBufferNew,
};

/* Byte 0 keeps the report id; reads fill only the 13 bytes after it, so the id is set once. */
static uint8_t auBufferDataRaw[1u + TOUCHSTRIP_COPRO_RAW_LENGTH] = {TOUCHSTRIP_COPRO_RAW_REPORT_ID};

static const CoproErrorSignals csErrorSignals = {COPRO_SIGNAL_BUS_ERROR, COPRO_SIGNAL_TIMEOUT,
                                                 COPRO_SIGNAL_IMPLEMENTATION_ERROR};

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(TOUCHSTRIP_COPRO_PRIORITY, uSignal, 0); }

static void vGranted(void) { vPost(COPRO_SIGNAL_BUS_GRANTED); }
/* Posts the same signal as a finished blocking access, so the machine sees one kind of completion. */
static void vRxComplete(void) { vPost(COPRO_SIGNAL_TRANSFER_DONE); }
static void vError(uint32_t uErrorCode) {
  TraceLog_vError("Touchstrip Copro: I2c failed with error code: 0x%08lx\n", (unsigned long)uErrorCode);
}

static const ArbiterI2CCallbacks csCallbacksArbiter = {vGranted, NULL, vRxComplete, vError};

void Touchstrip_Copro_FSM_vInit(SchEvent *psEvent) {
  (void)psEvent;
  /* Cleared before binding, since clearing afterwards would wipe what the bind stored. */
  sObject = (CoproDriverObject){0};
  sTimeout = (CoproTimeout){0};
  CoproPolling_vBindDriver(&csModule);
  if (SchProj_eRegisterTaskTick(TOUCHSTRIP_COPRO_PRIORITY, TOUCHSTRIP_COPRO_TICK_SLOT) != SCH_OK) {
    TraceLog_vError("%s: Failed to register task tick: %d\n", "Touchstrip_Copro_FSM_vInit",
                    (int)TOUCHSTRIP_COPRO_TICK_SLOT);
  }
  /* Makes both thresholds pending, so they are written before the first readings. */
  Touchstrip_Copro_Config_vRequestRefresh();
}

void Touchstrip_Copro_FSM_vRequestBus(SchEvent *psEvent) {
  (void)psEvent;
  (void)ArbiterI2C_eRequestAccess(&csCallbacksArbiter);
}

/* Raw data: report 0x40 with the touch strip's group. */
static int32_t iReadRaw(void) {
  int32_t iResult =
      Copro_iReadReg(&sObject, TOUCHSTRIP_COPRO_REG_RAW, &auBufferDataRaw[1], TOUCHSTRIP_COPRO_RAW_LENGTH);
  /* Forwarded only after a good read, so stale bytes are not sent. The routing result is ignored:
     only bus errors count as a failed access. */
  if (iResult == 0) {
    (void)ROUTING_CONTROLS_iHIDReportTx(auBufferDataRaw, sizeof auBufferDataRaw, 1u << ROUTING_GROUP_TOUCHSTRIP);
  }
  return iResult;
}

/* One access: the first that applies. */
void Touchstrip_Copro_FSM_vStartTxRx(SchEvent *psEvent) {
  (void)psEvent;
  int32_t iResult;
  /* The order matters: after start-up one access reads the identity, the next two write wheels 0
     and 1, and only then do readings begin. A failed step is met again on the next grant. */
  if (Touchstrip_Copro_Config_uGetInfoState() != COPRO_INFO_READ) {
    iResult = Touchstrip_Copro_Config_eReadInfo(&sObject);
  } else if (Touchstrip_Copro_Config_uGetPending() != 0u) {
    iResult = Touchstrip_Copro_Config_eUpdate(&sObject);
  } else if (Touchstrip_Copro_Config_uGetMode() != 0u) {
    iResult = iReadRaw();
  } else {
    /* The count restarts and the receive limit is in place before the transfer can begin. */
    sTimeout = (CoproTimeout){0, COPRO_TIMEOUT_RECEIVE};
    uint8_t *puSnapshot = Touchstrip_Copro_puGetWriteSnapshot();
    /* The 11 bytes land in bytes 1 to 11 of the snapshot; byte 0 is left alone. */
    iResult = Copro_iReceiveControls(&sObject, TOUCHSTRIP_COPRO_REG_CONTROLS, &puSnapshot[1], 11u);
    if (iResult == 0) {
      /* The receive is still running here, so the handler returns without reporting completion;
         vRxComplete posts that once the data is in. */
      vPost(COPRO_SIGNAL_RECEIVE_STARTED);
      return;
    }
  }
  if (iResult == 0) {
    vPost(COPRO_SIGNAL_TRANSFER_DONE);
  } else {
    /* Translates the bus result into one of the three error signals listed above. */
    vPost(CoproPolling_uCheckError("vCheckError", iResult, &csErrorSignals));
  }
}

/* This and the following handlers adapt the shared polling steps to the signature the callback
   table needs. */
void Touchstrip_Copro_FSM_vReleaseBus(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReleaseBus();
}

void Touchstrip_Copro_FSM_vReInitAndReleaseBus(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReInitAndReleaseBus();
}

void Touchstrip_Copro_FSM_vStartReset(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vStartReset(&csModule);
}

void Touchstrip_Copro_FSM_vMonitorTimeout(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vMonitorTimeout(&csModule);
}

/* The module's pfProcessBufferNew gives the shared step this chip's own processing of the received
   snapshot. */
void Touchstrip_Copro_FSM_vProcessRxAndReleaseBus(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vProcessRxAndReleaseBus(&csModule);
}

void Touchstrip_Copro_FSM_vFinishReset(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vFinishReset(&csModule);
}
