/*
 * What the K32's three polling chips (the capacitive keys and the two touch
 * sliders) share on the coprocessors' polling machine: their identity is
 * not read, only marked at the first access; one setting block is pending
 * or not; the readings are received by DMA into the module's buffer.
 */
#ifndef K32_POLLING_CHIP_H
#define K32_POLLING_CHIP_H

#include <stdbool.h>
#include <stdint.h>

#include "arbiter/arbiter_i2c.h"
#include "copro/copro_polling.h"
#include "fsm/fsm.h"
#include "k32/k32_snapshot_ring.h"

typedef struct {
  volatile uint8_t uInfoRead;
  volatile uint8_t uPending;
} K32ChipState;

typedef struct {
  CoproPollingModule sModule;
  /* The polling machine on this chip's state (K32_CHIP_MACHINE), kept whole
   * so that a dispatch builds nothing on the stack. */
  FsmMachine sMachine;
  const ArbiterI2CCallbacks *psCallbacksArbiter;
  K32ChipState *psState;
  K32SnapshotRing *psRing;
  uint8_t uTickSlot;
  const char *pcNameInit;
  /* Holding the bus: writes the pending settings; a bus result. */
  int32_t (*pfWriteSettings)(CoproDriverObject *psDriver);
  uint8_t uRegisterReadings;
  uint8_t uLengthReadings;
  uint8_t *puReadings;
} K32PollingChip;

#define K32_CHIP_MACHINE(state, errorHandlerName)                                    \
  {                                                                                 \
    .pcErrorHandlerName = (errorHandlerName), .peState = (state),                   \
    .pauTransitions = &caaCoproPollingTransitions[0][0],                            \
    .papfCallbacks = &K32Chip_caaCallbacks[0][0], .uStates = COPRO_STATE_COUNT,     \
    .uSignals = COPRO_SIGNAL_COUNT, .bFatalOnInvalid = false                        \
  }

/* Identity not marked, settings pending, snapshots cleared, the machine in
 * Created. */
void K32Chip_vResetState(const K32PollingChip *psChip);
/* Settings pending again, from any context. */
void K32Chip_vMarkPending(K32ChipState *psState);
/* Takes the pending mark for a write; given back by vEndWrite when the
 * write failed (a setter in between keeps it pending either way). */
bool K32Chip_bTakePending(K32ChipState *psState);
void K32Chip_vEndWrite(K32ChipState *psState, int32_t iResult);
/* Writes one pending byte setting to a register; a bus result. */
int32_t K32Chip_iWritePendingByte(K32ChipState *psState, CoproDriverObject *psDriver, uint8_t uRegister,
                                  uint8_t uValue);

/* The polling machine's callbacks, one table for the three chips: each
 * works on the chip whose event is being dispatched. */
extern const FsmCallback K32Chip_caaCallbacks[COPRO_STATE_COUNT][COPRO_SIGNAL_COUNT];

/* Creates the chip's task (its queue of uLength events); stops on failure. */
void K32Chip_vCreateTask(const K32PollingChip *psChip, SchTaskFunction pfTask, SchEvent *psQueue, uint32_t uLength);
/* The chip's task function body: its machine on the event. */
void K32Chip_vDispatch(const K32PollingChip *psChip, SchEvent *psEvent);

#endif
