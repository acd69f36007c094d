/*
 * Runs the keybed controller's link as steps of a state machine, which hand results on by posting
 * signals to their own task. A monitor step asks for I2C work; a request step then waits for the
 * arbiter, whose grant arrives as a signal, and the next step makes one transfer and posts its
 * outcome. Separate steps release the bus or reset the chip. The driver object, its timeout and
 * the heartbeat counter are shared by these steps, so init clears them before anything else runs.
 */
#include "keybed/keybed_copro_fsm_callbacks.h"

#include <stddef.h>

#include "arbiter/arbiter_i2c.h"
#include "copro/copro_driver.h"
#include "copro/copro_polling.h"
#include "keybed/keybed.h"
#include "keybed/keybed_copro_config.h"
#include "keybed/keybed_copro_fsm.h"
#include "keybed/keybed_uart_link.h"
#include "scheduler/scheduler_project.h"
#include "system/trace_log.h"

static CoproDriverObject sObject;
static CoproTimeout sTimeout;
static uint32_t uCounterMonitorHeartbeat;

static const CoproPollingModule csModule = {
    .uPriority = KEYBED_COPRO_PRIORITY,
    .uAddress = KEYBED_COPRO_ADDRESS,
    .uOption = 0,
    .cResetPort = 'I',
    .uResetPin = 6,
    .pcNameStartReset = "Keybed_Copro_FSM_vStartReset",
    .pcNameFinishReset = "Keybed_Copro_FSM_vFinishReset",
    .psDriver = &sObject,
    .psTimeout = &sTimeout,
    .pfRequestRefresh = Keybed_Copro_Config_vRequestRefresh,
    .pfProcessBufferNew = NULL,
};

static const CoproErrorSignals csErrorSignals = {KEYBED_SIGNAL_BUS_ERROR, KEYBED_SIGNAL_TIMEOUT,
                                                 KEYBED_SIGNAL_IMPLEMENTATION_ERROR};

/* The result of the post is discarded, so an event the scheduler does not take is lost without a
   trace here. */
static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(KEYBED_COPRO_PRIORITY, uSignal, 0); }

static void vGranted(void) { vPost(KEYBED_SIGNAL_BUS_GRANTED); }
/* Logs only: no signal is posted, so this callback does not move the state machine. */
static void vError(uint32_t uErrorCode) {
  TraceLog_vError("Keybed Copro: I2c failed with error code: 0x%08lx\n", (unsigned long)uErrorCode);
}

static const ArbiterI2CCallbacks csCallbacksArbiter = {vGranted, NULL, NULL, vError};

void Keybed_Copro_FSM_vInit(SchEvent *psEvent) {
  (void)psEvent;
  sObject = (CoproDriverObject){0};
  sTimeout = (CoproTimeout){0};
  uCounterMonitorHeartbeat = 0;
  CoproPolling_vBindDriver(&csModule);
  if (SchProj_eRegisterTaskTick(KEYBED_COPRO_PRIORITY, KEYBED_COPRO_TICK_SLOT) != SCH_OK) {
    TraceLog_vError("%s: Failed to register task tick: %d\n", "Keybed_Copro_FSM_vInit", (int)KEYBED_COPRO_TICK_SLOT);
  }
  /* The keybed is set up before the link starts, because reception can post key words from the
     interrupt at once. */
  Keybed_vInit();
  KeybedUartLink_vStart(KEYBED_COPRO_PRIORITY, KEYBED_SIGNAL_EVENT_WORD);
  Keybed_Copro_Config_vRequestRefresh();
}

void Keybed_Copro_FSM_vProcessUARTRx(SchEvent *psEvent) {
  /* Key words leave the counter running; only a heartbeat result restarts the wait. */
  if (Keybed_eProcessEvent(psEvent->uValue) == KEYBED_HEARTBEAT) {
    uCounterMonitorHeartbeat = 0;
  }
}

/* Bus work first; the heartbeat is watched only while there is none. */
void Keybed_Copro_FSM_vMonitorHeartbeatAndConfig(SchEvent *psEvent) {
  (void)psEvent;
  /* Keep these conditions the same as in vStartI2CTxRx: one tested only here would request the bus
     and end as a finished transfer with nothing sent. */
  if (Keybed_Copro_Config_uGetInfoState() != COPRO_INFO_READ || Keybed_Copro_Config_uGetPending() != 0u ||
      Keybed_Copro_Config_bTestKeybedActive()) {
    vPost(KEYBED_SIGNAL_I2C_WORK);
  } else if (uCounterMonitorHeartbeat > KEYBED_HEARTBEAT_TIMEOUT) {
    /* Cleared so that the timeout is posted once per period and not again on the next call.
       Counting from 0 with a limit of 100, calls 1 to 101 count up and call 102 posts. */
    uCounterMonitorHeartbeat = 0;
    TraceLog_vError("%s: Heartbeat timeout.\n", "Keybed_Copro_FSM_vMonitorHeartbeatAndConfig");
    vPost(KEYBED_SIGNAL_TIMEOUT);
  } else {
    uCounterMonitorHeartbeat++;
  }
}

void Keybed_Copro_FSM_vRequestI2C(SchEvent *psEvent) {
  (void)psEvent;
  (void)ArbiterI2C_eRequestAccess(&csCallbacksArbiter);
}

/* One access: the first that applies. */
void Keybed_Copro_FSM_vStartI2CTxRx(SchEvent *psEvent) {
  (void)psEvent;
  /* Stays 0 when no branch applies, so the work may have gone by the time the bus is granted and
     the machine still gets TRANSFER_DONE. */
  int32_t iResult = 0;
  if (Keybed_Copro_Config_uGetInfoState() != COPRO_INFO_READ) {
    iResult = Keybed_Copro_Config_eReadInfo(&sObject);
  } else if (Keybed_Copro_Config_uGetPending() != 0u) {
    iResult = Keybed_Copro_Config_eUpdate(&sObject);
  } else if (Keybed_Copro_Config_bTestKeybedActive()) {
    iResult = Keybed_Copro_Config_eReadTestKeybed(&sObject);
  }
  vPost(iResult == 0 ? KEYBED_SIGNAL_TRANSFER_DONE : CoproPolling_uCheckError("vCheckErrorI2C", iResult, &csErrorSignals));
}

void Keybed_Copro_FSM_vReleaseI2C(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReleaseBus();
}

void Keybed_Copro_FSM_vReInitAndReleaseI2C(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReInitAndReleaseBus();
}

/* The controller forgets its keys: every sounding key gets its note off. */
void Keybed_Copro_FSM_vStartReset(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vStartReset(&csModule);
  Keybed_vReleaseKeys();
}

void Keybed_Copro_FSM_vMonitorTimeout(SchEvent *psEvent) {
  (void)psEvent;
  if (CoproPolling_bMonitorTimeout(&sTimeout)) {
    vPost(KEYBED_SIGNAL_TIMEOUT);
  }
}

void Keybed_Copro_FSM_vFinishReset(SchEvent *psEvent) {
  (void)psEvent;
  /* Counts gathered before the reset are dropped, giving the restarted chip a full heartbeat
     period. */
  uCounterMonitorHeartbeat = 0;
  CoproPolling_vFinishReset(&csModule);
  KeybedUartLink_vRestart();
}
