/*
 * Holds the transitions and shared callbacks with which a polling module takes the bus, does one
 * access and gives it back, or resets a silent chip. Callbacks get the module's description, and
 * through it share its driver object and its one timeout counter, which each phase must load
 * before its ticks are counted. A timeout is posted as an event to the module's own task, so the
 * state changes when that event is dispatched, not inside the tick. The bus stays held from the
 * start of a reset until the recovery time has passed.
 */
#include "copro/copro_polling.h"

#include "arbiter/arbiter_i2c.h"
#include "port/port.h"
#include "system/trace_log.h"

/* A pair left out of the table below is 0, which is COPRO_STATE_ERROR; that is why ticks that
   change nothing are still listed for the waiting states. */
#define S(name) COPRO_STATE_##name
#define G(name) COPRO_SIGNAL_##name

/* Signal 1 leads every state to Created (the dispatcher's rule). */
const uint8_t caaCoproPollingTransitions[COPRO_STATE_COUNT][COPRO_SIGNAL_COUNT] = {
    [S(CREATED)] = {[G(INIT)] = S(IDLE)},
    [S(IDLE)] = {[G(TICK)] = S(AWAIT_BUS)},
    [S(AWAIT_BUS)] = {[G(TICK)] = S(AWAIT_BUS), [G(BUS_GRANTED)] = S(TRANSFER)},
    [S(TRANSFER)] = {[G(TICK)] = S(TRANSFER),
                     [G(TRANSFER_DONE)] = S(IDLE),
                     [G(RECEIVE_STARTED)] = S(RECEIVE),
                     [G(BUS_ERROR)] = S(IDLE),
                     [G(TIMEOUT)] = S(RESET_HOLD)},
    [S(RECEIVE)] = {[G(TICK)] = S(RECEIVE), [G(TRANSFER_DONE)] = S(IDLE), [G(TIMEOUT)] = S(RESET_HOLD)},
    [S(RESET_HOLD)] = {[G(TICK)] = S(RESET_HOLD),
                       [G(TRANSFER_DONE)] = S(RESET_HOLD),
                       [G(TIMEOUT)] = S(RESET_RECOVER)},
    [S(RESET_RECOVER)] = {[G(TICK)] = S(RESET_RECOVER),
                          [G(TRANSFER_DONE)] = S(RESET_RECOVER),
                          [G(TIMEOUT)] = S(IDLE)},
};

bool CoproPolling_bMonitorTimeout(CoproTimeout *psTimeout) {
  /* The test comes before the count: with threshold 5, six calls count from 0 to 6 and the seventh
     returns true. */
  if (psTimeout->uCounterTimeout > psTimeout->uThresholdTimeout) {
    psTimeout->uCounterTimeout = 0;
    return true;
  }
  psTimeout->uCounterTimeout++;
  return false;
}

/* Call this only with a non-zero result, as 0 would fall into the default case and be reported as
   an implementation error. */
uint32_t CoproPolling_uCheckError(const char *pcName, int32_t iResult, const CoproErrorSignals *psSignals) {
  switch (iResult) {
    case 1:
      TraceLog_vError("%s: I2c bus Error.\n", pcName);
      return psSignals->uBusError;
    case 2:
      TraceLog_vError("%s: I2c busy. This should not happen! Check implementation.\n", pcName);
      TraceLog_vError("%s: I2c bus Error.\n", pcName);
      return psSignals->uBusError;
    case 3:
      TraceLog_vError("%s: Coprocessor timeout.\n", pcName);
      return psSignals->uTimeout;
    default:
      TraceLog_vError("%s: Check implementation.\n", pcName);
      return psSignals->uImplementation;
  }
}

void CoproPolling_vBindDriver(const CoproPollingModule *psModule) {
  /* The local table may go out of scope because registering copies it. Init refuses an object that
     is still initialised and keeps its old option, so a reset de-initialises the driver before
     binding again. */
  CoproBusIO sIO = Copro_sBusIOArbiter(psModule->uAddress);
  (void)Copro_iRegisterBusIO(psModule->psDriver, &sIO);
  (void)Copro_iInit(psModule->psDriver, psModule->uOption);
}

void CoproPolling_vReleaseBus(void) { (void)ArbiterI2C_eReleaseAccess(); }

/* The bus is set up again before the release, so that the next owner does not inherit the failed
   state. */
void CoproPolling_vReInitAndReleaseBus(void) {
  (void)ArbiterI2C_eReInitBus();
  (void)ArbiterI2C_eReleaseAccess();
}

void CoproPolling_vStartReset(const CoproPollingModule *psModule) {
  TraceLog_vWarn("%s: called.\n", psModule->pcNameStartReset);
  *psModule->psTimeout = (CoproTimeout){0, COPRO_TIMEOUT_RESET_HOLD};
  Port_vWritePin(psModule->cResetPort, psModule->uResetPin, false);
  (void)Copro_iDeInit(psModule->psDriver);
}

void CoproPolling_vFinishReset(const CoproPollingModule *psModule) {
  TraceLog_vWarn("%s: called.\n", psModule->pcNameFinishReset);
  CoproPolling_vBindDriver(psModule);
  /* Marks the settings as pending because the restarted chip has to be given them again. */
  psModule->pfRequestRefresh();
  *psModule->psTimeout = (CoproTimeout){0, COPRO_TIMEOUT_RESET_RECOVER};
  Port_vWritePin(psModule->cResetPort, psModule->uResetPin, true);
}

void CoproPolling_vMonitorTimeout(const CoproPollingModule *psModule) {
  if (CoproPolling_bMonitorTimeout(psModule->psTimeout)) {
    (void)Sch_ePostEvent(psModule->uPriority, COPRO_SIGNAL_TIMEOUT, 0);
  }
}

void CoproPolling_vProcessRxAndReleaseBus(const CoproPollingModule *psModule) {
  /* The received data is used while the bus is still held, before a new grant can lead to another
     transfer. */
  psModule->pfProcessBufferNew();
  (void)ArbiterI2C_eReleaseAccess();
}
