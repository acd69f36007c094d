/*
 * Runs the polling machine shared by the K32's simple coprocessors, with everything chip-specific
 * taken from a K32PollingChip. K32Chip_vDispatch notes the chip in psCurrent and runs the state
 * machine, whose callbacks read it from there. Once the bus is granted, one access does one thing:
 * the first only sets a flag, a later one writes pending settings, and otherwise the readings are
 * received. The outcome is posted back to the chip's own task as a signal, which drives the next
 * step.
 */
#include "k32/k32_polling_chip.h"

#include "port/port.h"
#include "scheduler/scheduler_project.h"
#include "system/error_handler.h"
#include "system/trace_log.h"

static const CoproErrorSignals csErrorSignals = {COPRO_SIGNAL_BUS_ERROR, COPRO_SIGNAL_TIMEOUT,
                                                 COPRO_SIGNAL_IMPLEMENTATION_ERROR};

void K32Chip_vResetState(const K32PollingChip *psChip) {
  psChip->psState->uInfoRead = 0;
  psChip->psState->uPending = 1;
  K32Ring_vReset(psChip->psRing);
  *psChip->sMachine.peState = COPRO_STATE_CREATED;
}

/* Can be called from outside the chip's task; the write itself waits for the next granted access. */
void K32Chip_vMarkPending(K32ChipState *psState) {
  uint32_t uMask = Port_uIrqSaveDisable();
  psState->uPending = 1;
  Port_vIrqRestore(uMask);
}

/* Tests and clears the flag in one interrupt lock. A mark made after that stays set and leads to
   another write. */
bool K32Chip_bTakePending(K32ChipState *psState) {
  uint32_t uMask = Port_uIrqSaveDisable();
  bool bPending = psState->uPending != 0u;
  psState->uPending = 0;
  Port_vIrqRestore(uMask);
  return bPending;
}

/* Success leaves the flag alone instead of clearing it, since a new mark may have come in during
   the write. */
void K32Chip_vEndWrite(K32ChipState *psState, int32_t iResult) {
  if (iResult != 0) {
    K32Chip_vMarkPending(psState);
  }
}

/* With nothing pending it gives 0 without touching the bus. A failed write is marked again, so it
   is retried at a later access, and its result still reaches the caller. */
int32_t K32Chip_iWritePendingByte(K32ChipState *psState, CoproDriverObject *psDriver, uint8_t uRegister,
                                  uint8_t uValue) {
  if (!K32Chip_bTakePending(psState)) {
    return 0;
  }
  int32_t iResult = Copro_iWriteReg(psDriver, uRegister, &uValue, 1u);
  K32Chip_vEndWrite(psState, iResult);
  return iResult;
}

/* The chip being dispatched; kept across a nested dispatch. */
static const K32PollingChip *psCurrent;

static void vInit(const K32PollingChip *psChip) {
  *psChip->sModule.psDriver = (CoproDriverObject){0};
  *psChip->sModule.psTimeout = (CoproTimeout){0};
  CoproPolling_vBindDriver(&psChip->sModule);
  /* A failed registration is logged and the rest of the initialisation goes on. */
  if (SchProj_eRegisterTaskTick(psChip->sModule.uPriority, psChip->uTickSlot) != SCH_OK) {
    TraceLog_vError("%s: Failed to register task tick: %d\n", psChip->pcNameInit, (int)psChip->uTickSlot);
  }
  psChip->sModule.pfRequestRefresh();
}

static void vPost(const K32PollingChip *psChip, uint32_t uSignal) {
  (void)Sch_ePostEvent(psChip->sModule.uPriority, uSignal, 0);
}

/* Pending settings go before readings, so a poll is skipped for each access that writes. After
   K32Chip_vResetState the order is: an access without bus traffic, the settings, then the
   readings. */
static void vStartTxRx(const K32PollingChip *psChip) {
  int32_t iResult = 0;
  if (psChip->psState->uInfoRead == 0u) {
    psChip->psState->uInfoRead = 1;
  } else if (psChip->psState->uPending != 0u) {
    iResult = psChip->pfWriteSettings(psChip->sModule.psDriver);
  } else {
    *psChip->sModule.psTimeout = (CoproTimeout){0, COPRO_TIMEOUT_RECEIVE};
    iResult = Copro_iReceiveControls(psChip->sModule.psDriver, psChip->uRegisterReadings, psChip->puReadings,
                                     psChip->uLengthReadings);
    if (iResult == 0) {
      /* The receive is only started here. Its end is reported later by the chip's arbiter
         callback, so this path must not post COPRO_SIGNAL_TRANSFER_DONE itself. */
      vPost(psChip, COPRO_SIGNAL_RECEIVE_STARTED);
      return;
    }
  }
  /* The first access and a successful write are already finished, so they report the end at once;
     a failure, also of starting the receive, becomes one of the three signals in csErrorSignals. */
  vPost(psChip, iResult == 0 ? COPRO_SIGNAL_TRANSFER_DONE
                             : CoproPolling_uCheckError("vCheckErrorI2C", iResult, &csErrorSignals));
}

static void K32_Copro_FSM_vInit(SchEvent *psEvent) {
  (void)psEvent;
  vInit(psCurrent);
}

static void K32_Copro_FSM_vRequestI2C(SchEvent *psEvent) {
  (void)psEvent;
  (void)ArbiterI2C_eRequestAccess(psCurrent->psCallbacksArbiter);
}

static void K32_Copro_FSM_vStartTxRx(SchEvent *psEvent) {
  (void)psEvent;
  vStartTxRx(psCurrent);
}

static void K32_Copro_FSM_vReleaseI2C(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReleaseBus();
}

static void K32_Copro_FSM_vReInitAndReleaseI2C(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vReInitAndReleaseBus();
}

static void K32_Copro_FSM_vStartReset(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vStartReset(&psCurrent->sModule);
}

static void K32_Copro_FSM_vMonitorTimeout(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vMonitorTimeout(&psCurrent->sModule);
}

static void K32_Copro_FSM_vProcessAndReleaseI2C(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vProcessRxAndReleaseBus(&psCurrent->sModule);
}

static void K32_Copro_FSM_vFinishReset(SchEvent *psEvent) {
  (void)psEvent;
  CoproPolling_vFinishReset(&psCurrent->sModule);
}

/* One table serves every polling chip, because the callbacks hold no chip of their own. */
const FsmCallback K32Chip_caaCallbacks[COPRO_STATE_COUNT][COPRO_SIGNAL_COUNT] = COPRO_POLLING_CALLBACKS(
    K32_Copro_FSM_vInit, K32_Copro_FSM_vRequestI2C, K32_Copro_FSM_vStartTxRx, K32_Copro_FSM_vReleaseI2C,
    K32_Copro_FSM_vReInitAndReleaseI2C, K32_Copro_FSM_vStartReset, K32_Copro_FSM_vMonitorTimeout,
    K32_Copro_FSM_vProcessAndReleaseI2C, K32_Copro_FSM_vFinishReset);

/* A task that cannot be created ends in Error_Handler; the caller gets no result. */
void K32Chip_vCreateTask(const K32PollingChip *psChip, SchTaskFunction pfTask, SchEvent *psQueue, uint32_t uLength) {
  if (Sch_eCreateTask(pfTask, psChip->sModule.uPriority, psQueue, uLength, SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

void K32Chip_vDispatch(const K32PollingChip *psChip, SchEvent *psEvent) {
  /* The previous chip is put back at the end. If chip B is dispatched while a callback of chip A
     runs, psCurrent goes from A to B and back to A, and the rest of A's callback still works on A. */
  const K32PollingChip *psOuter = psCurrent;
  psCurrent = psChip;
  Fsm_vDispatch(&psChip->sMachine, psEvent);
  psCurrent = psOuter;
}
