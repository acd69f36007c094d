/*
 * The polling state machine of the control coprocessors (the encoder and
 * pedal coprocessor, the touch-strip coprocessor): every tick in Idle the
 * bus is requested; once granted one access is done (identity, one pending
 * setting, raw data or the control block); a coprocessor that stops
 * answering is reset with the bus held. Each module gives its callbacks in
 * a table of this shape; the transitions are shared.
 */
#ifndef COPRO_POLLING_H
#define COPRO_POLLING_H

#include <stdint.h>

#include "copro/copro_driver.h"
#include "fsm/fsm.h"

typedef enum {
  COPRO_STATE_ERROR,
  COPRO_STATE_CREATED,
  COPRO_STATE_IDLE,
  COPRO_STATE_AWAIT_BUS,
  COPRO_STATE_TRANSFER,
  COPRO_STATE_RECEIVE,
  COPRO_STATE_RESET_HOLD,
  COPRO_STATE_RESET_RECOVER,
  COPRO_STATE_COUNT
} CoproState;

typedef enum {
  COPRO_SIGNAL_INIT,
  COPRO_SIGNAL_RESET,
  COPRO_SIGNAL_TICK,
  COPRO_SIGNAL_BUS_GRANTED,
  COPRO_SIGNAL_TRANSFER_DONE,
  COPRO_SIGNAL_RECEIVE_STARTED,
  COPRO_SIGNAL_BUS_ERROR,
  COPRO_SIGNAL_TIMEOUT,
  COPRO_SIGNAL_IMPLEMENTATION_ERROR,
  COPRO_SIGNAL_COUNT
} CoproSignal;

extern const uint8_t caaCoproPollingTransitions[COPRO_STATE_COUNT][COPRO_SIGNAL_COUNT];

/* A module's callback table, constant, in the transitions' shape; the
 * callbacks in the order of their transitions. */
#define COPRO_POLLING_CALLBACKS(pfInit, pfRequestBus, pfStartTxRx, pfReleaseBus, pfReInitAndReleaseBus,         \
                                pfStartReset, pfMonitorTimeout, pfProcessRxAndReleaseBus, pfFinishReset)      \
  {                                                                                                           \
    [COPRO_STATE_CREATED] = {[COPRO_SIGNAL_INIT] = (pfInit)},                                                 \
    [COPRO_STATE_IDLE] = {[COPRO_SIGNAL_TICK] = (pfRequestBus)},                                              \
    [COPRO_STATE_AWAIT_BUS] = {[COPRO_SIGNAL_BUS_GRANTED] = (pfStartTxRx)},                                   \
    [COPRO_STATE_TRANSFER] = {[COPRO_SIGNAL_TRANSFER_DONE] = (pfReleaseBus),                                  \
                              [COPRO_SIGNAL_BUS_ERROR] = (pfReInitAndReleaseBus),                             \
                              [COPRO_SIGNAL_TIMEOUT] = (pfStartReset)},                                       \
    [COPRO_STATE_RECEIVE] = {[COPRO_SIGNAL_TICK] = (pfMonitorTimeout),                                        \
                             [COPRO_SIGNAL_TRANSFER_DONE] = (pfProcessRxAndReleaseBus),                       \
                             [COPRO_SIGNAL_TIMEOUT] = (pfStartReset)},                                        \
    [COPRO_STATE_RESET_HOLD] = {[COPRO_SIGNAL_TICK] = (pfMonitorTimeout),                                     \
                                [COPRO_SIGNAL_TIMEOUT] = (pfFinishReset)},                                    \
    [COPRO_STATE_RESET_RECOVER] = {[COPRO_SIGNAL_TICK] = (pfMonitorTimeout),                                  \
                                   [COPRO_SIGNAL_TIMEOUT] = (pfReleaseBus)},                                  \
  }

/* Ticks of 10 ms: a receive times out after 12, the reset line is held low
 * for 7 and the chip given 12 to start. */
#define COPRO_TIMEOUT_RECEIVE 10u
#define COPRO_TIMEOUT_RESET_HOLD 5u
#define COPRO_TIMEOUT_RESET_RECOVER 10u

typedef struct {
  uint32_t uCounterTimeout;
  uint32_t uThresholdTimeout;
} CoproTimeout;

/* Each tick: true (counter cleared) when the counter is above the threshold,
 * else the counter counts. The (threshold + 2)-th tick is the timeout. */
bool CoproPolling_bMonitorTimeout(CoproTimeout *psTimeout);

/* The signals a non-zero bus result gives. */
typedef struct {
  uint32_t uBusError;
  uint32_t uTimeout;
  uint32_t uImplementation;
} CoproErrorSignals;

/* A non-zero bus result as a signal, logged under pcName: 1 bus error, 2
 * busy (also a bus error), 3 coprocessor timeout, else an implementation
 * error. */
uint32_t CoproPolling_uCheckError(const char *pcName, int32_t iResult, const CoproErrorSignals *psSignals);

/* What a polling module's shared callbacks work on. */
typedef struct {
  uint32_t uPriority;
  uint16_t uAddress;
  uint8_t uOption;
  char cResetPort;
  uint8_t uResetPin;
  const char *pcNameStartReset;
  const char *pcNameFinishReset;
  CoproDriverObject *psDriver;
  CoproTimeout *psTimeout;
  void (*pfRequestRefresh)(void); /* every setting pending again */
  void (*pfProcessBufferNew)(void);
} CoproPollingModule;

/* The callbacks every polling module shares. Binding: the driver to the
 * arbiter's transfers at the module's address, initialised. */
void CoproPolling_vBindDriver(const CoproPollingModule *psModule);
void CoproPolling_vReleaseBus(void);
void CoproPolling_vReInitAndReleaseBus(void);
/* Reset line low, driver de-initialised; 7 ticks. */
void CoproPolling_vStartReset(const CoproPollingModule *psModule);
/* Driver bound again, settings pending, reset line high; 12 ticks. */
void CoproPolling_vFinishReset(const CoproPollingModule *psModule);
void CoproPolling_vMonitorTimeout(const CoproPollingModule *psModule);
void CoproPolling_vProcessRxAndReleaseBus(const CoproPollingModule *psModule);

#endif
