/*
 * Carries out the steps of the coprocessor's polling machine: asking for the bus, making one
 * access, and handing release, reset and timeout handling to the shared polling module. The steps
 * do not call each other. Arbiter callbacks and the transfer step post signals to the task's own
 * queue, and the machine picks the next step from them.
 */
#include "erp/erp_copro_fsm_callbacks.h"

#include <stddef.h>

#include "arbiter/arbiter_i2c.h"
#include "copro/copro_driver.h"
#include "copro/copro_polling.h"
#include "erp/erp_copro_config.h"
#include "erp/erp_copro_fsm.h"
#include "erp/erp_copro_report.h"
#include "routing/routing.h"
#include "scheduler/scheduler_project.h"
#include "system/trace_log.h"

#define ERP_COPRO_REG_CONTROLS 5u
#define ERP_COPRO_REG_RAW 6u
#define ERP_COPRO_RAW_LENGTH 48u
#define ERP_COPRO_RAW_REPORT_ID 0x41u
#define ERP_COPRO_OPTION 1u
/* Raw data goes with the pedals' and encoders' groups. */
#define ERP_COPRO_RAW_GROUPS ((1u << ROUTING_GROUP_PEDALS) | (1u << ROUTING_GROUP_ENCODERS))

static CoproDriverObject sObject;
static CoproTimeout sTimeout;

/* Gives the shared module this chip's driver object, timeout and reset pin, and the two functions
   through which it reaches the chip's settings and snapshot ring. */
static const CoproPollingModule csModule = {
    .uPriority = ERP_COPRO_PRIORITY,
    .uAddress = ERP_COPRO_ADDRESS,
    .uOption = ERP_COPRO_OPTION,
    .cResetPort = 'A',
    .uResetPin = 13,
    .pcNameStartReset = "ERP_Copro_FSM_vStartReset",
    .pcNameFinishReset = "ERP_Copro_FSM_vFinishReset",
    .psDriver = &sObject,
    .psTimeout = &sTimeout,
    .pfRequestRefresh = ERP_Copro_Config_vRequestRefresh,
    .pfProcessBufferNew = ERP_Copro_vProcessBufferNew,
};

/* Byte 0 keeps the report id; a raw reading fills bytes 1 to 48, so the whole report has 49 bytes. */
static uint8_t auBufferDataRaw[1u + ERP_COPRO_RAW_LENGTH] = {ERP_COPRO_RAW_REPORT_ID};

static const CoproErrorSignals csErrorSignals = {COPRO_SIGNAL_BUS_ERROR, COPRO_SIGNAL_TIMEOUT,
                                                 COPRO_SIGNAL_IMPLEMENTATION_ERROR};

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(ERP_COPRO_PRIORITY, uSignal, 0); }

static void vGranted(void) { vPost(COPRO_SIGNAL_BUS_GRANTED); }
/* A control reading ends here, after the step that started it has returned; the other accesses
   post the same signal directly from ERP_Copro_FSM_vStartTxRx. */
static void vRxComplete(void) { vPost(COPRO_SIGNAL_TRANSFER_DONE); }
static void vError(uint32_t uErrorCode) {
  TraceLog_vError("ERP Copro: I2c failed with error code: 0x%08lx\n", (unsigned long)uErrorCode);
}

static const ArbiterI2CCallbacks csCallbacksArbiter = {vGranted, NULL, vRxComplete, vError};

void ERP_Copro_FSM_vInit(SchEvent *psEvent) {
  (void)psEvent;
  /* Cleared before the bind, since clearing afterwards would wipe anything the bind puts into the
     driver object. */
  sObject = (CoproDriverObject){0};
  sTimeout = (CoproTimeout){0};
  CoproPolling_vBindDriver(&csModule);
  if (SchProj_eRegisterTaskTick(ERP_COPRO_PRIORITY, ERP_COPRO_TICK_SLOT) != SCH_OK) {
    TraceLog_vError("%s: Failed to register task tick: %d\n", "ERP_Copro_FSM_vInit", (int)ERP_COPRO_TICK_SLOT);
  }
  ERP_Copro_Config_vRequestRefresh();
}

void ERP_Copro_FSM_vRequestBus(SchEvent *psEvent) {
  (void)psEvent;
  (void)ArbiterI2C_eRequestAccess(&csCallbacksArbiter);
}

/* Raw data: report 0x41 with the pedals' and encoders' groups. */
static int32_t iReadRaw(void) {
  int32_t iResult = Copro_iReadReg(&sObject, ERP_COPRO_REG_RAW, &auBufferDataRaw[1], ERP_COPRO_RAW_LENGTH);
  /* Sent only after a good read, so bytes left from an earlier reading do not go out as new data. */
  if (iResult == 0) {
    (void)ROUTING_CONTROLS_iHIDReportTx(auBufferDataRaw, sizeof auBufferDataRaw, ERP_COPRO_RAW_GROUPS);
  }
  return iResult;
}

/* One access: the first that applies. */
void ERP_Copro_FSM_vStartTxRx(SchEvent *psEvent) {
  (void)psEvent;
  int32_t iResult;
  /* The order is a priority. With all three settings pending and each access succeeding, the first
     access reads the identity, the next three write one setting each, and the fifth is the first
     reading. */
  if (ERP_Copro_Config_uGetInfoState() != COPRO_INFO_READ) {
    iResult = ERP_Copro_Config_eReadInfo(&sObject);
  } else if (ERP_Copro_Config_uGetPending() != 0u) {
    iResult = ERP_Copro_Config_eUpdate(&sObject);
  } else if (ERP_Copro_Config_uGetMode() != 0u) {
    iResult = iReadRaw();
  } else {
    /* Set before the reception starts, so that the timeout monitor does not work with values left
       from an earlier transfer. */
    sTimeout = (CoproTimeout){0, COPRO_TIMEOUT_RECEIVE};
    uint8_t *puSnapshot = ERP_Copro_puGetWriteSnapshot();
    /* The 27 bytes go in behind the id. The write index stays where it is, so a failed reception
       is overwritten by the next one. */
    iResult = Copro_iReceiveControls(&sObject, ERP_COPRO_REG_CONTROLS, &puSnapshot[1], ERP_COPRO_REPORT_LENGTH - 1u);
    if (iResult == 0) {
      vPost(COPRO_SIGNAL_RECEIVE_STARTED);
      return;
    }
  }
  if (iResult == 0) {
    vPost(COPRO_SIGNAL_TRANSFER_DONE);
  } else {
    vPost(CoproPolling_uCheckError("vCheckError", iResult, &csErrorSignals));
  }
}

void ERP_Copro_FSM_vReleaseBus(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReleaseBus();
}

void ERP_Copro_FSM_vReInitAndReleaseBus(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReInitAndReleaseBus();
}

void ERP_Copro_FSM_vStartReset(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vStartReset(&csModule);
}

void ERP_Copro_FSM_vMonitorTimeout(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vMonitorTimeout(&csModule);
}

void ERP_Copro_FSM_vProcessRxAndReleaseBus(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vProcessRxAndReleaseBus(&csModule);
}

void ERP_Copro_FSM_vFinishReset(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vFinishReset(&csModule);
}
