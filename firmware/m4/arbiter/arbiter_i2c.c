/*
 * Grants the I2C bus to one registered user at a time, using the scheduler's task queue and lock
 * instead of a wait list of its own. A request stores the user's record in a table and posts its
 * index; the arbiter task makes that record current, locks itself and calls the user back. While
 * it is locked, later requests stay queued, and bus interrupts are forwarded to the current
 * record. Releasing unlocks the task so that the next request can run. The task's init event must
 * be handled before the first grant, because it starts the bus.
 */
#include "arbiter/arbiter_i2c.h"

#include <stddef.h>

#include "port/port.h"
#include "system/error_handler.h"
#include "system/trace_log.h"

/* Requests carry the index of their record: a pointer may not fit the
 * event's value. The firmware has at most seven users. */
#define ARBITER_I2C_USERS_MAX 8u

static SchEvent asQueueTaskArbiterI2C[ARBITER_I2C_QUEUE_LENGTH];
/* Filled from the front without gaps and emptied by a reset alone, so an index waiting in the
   queue keeps its meaning. Only pointers are kept: the records must stay in place. */
static const ArbiterI2CCallbacks *apsUsers[ARBITER_I2C_USERS_MAX];
/* Still points to the last holder after a release, so the lock and not this pointer tells whether
   the bus is taken. */
static const ArbiterI2CCallbacks *psCallbacksCurr;

void ArbiterI2C_vResetState(void) {
  for (uint32_t i = 0; i < ARBITER_I2C_USERS_MAX; i++) {
    apsUsers[i] = NULL;
  }
  psCallbacksCurr = NULL;
}

static bool bTaken(void) { return Sch_eGetStatusLockTask(ARBITER_I2C_PRIORITY) != 0u; }

/* A completion that arrives after the release is logged and dropped, not handed to the previous
   holder. The other two forwarders work the same way. */
static void vCallbackTxComplete(void) {
  if (!bTaken()) {
    TraceLog_vError("%s: called while bus was not taken!\n", "vCallbackTxComplete");
  } else if (psCallbacksCurr->pfTxComplete != NULL) {
    psCallbacksCurr->pfTxComplete();
  }
}

static void vCallbackRxComplete(void) {
  if (!bTaken()) {
    TraceLog_vError("%s: called while bus was not taken!\n", "vCallbackRxComplete");
  } else if (psCallbacksCurr->pfRxComplete != NULL) {
    psCallbacksCurr->pfRxComplete();
  }
}

static void vCallbackError(uint32_t uErrorCode) {
  if (!bTaken()) {
    TraceLog_vError("%s: called while bus was not taken!\n", "vCallbackError");
  } else if (psCallbacksCurr->pfError != NULL) {
    psCallbacksCurr->pfError(uErrorCode);
  }
}

/* Passed at the first start and at each re-initialisation, so the forwarders stay registered
   whoever holds the bus. */
static const PortI2cCallbacks csCallbacksBus = {vCallbackTxComplete, vCallbackRxComplete, vCallbackError};

static void vReInitBus(void) {
  (void)Port_iI2cDeInit();
  (void)Port_iI2cInit(&csCallbacksBus);
}

void ArbiterI2C_vCreateTask(void) {
  if (Sch_eCreateTask(ArbiterI2C_vTask, ARBITER_I2C_PRIORITY, asQueueTaskArbiterI2C, ARBITER_I2C_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

void ArbiterI2C_vTask(SchEvent *psEvent) {
  if (psEvent->uSignal == SCH_SIGNAL_INIT) {
    psCallbacksCurr = NULL;
    (void)Port_iI2cInit(&csCallbacksBus);
  } else if (psEvent->uSignal == ARBITER_I2C_SIGNAL_REQUEST && psEvent->uValue < ARBITER_I2C_USERS_MAX &&
             apsUsers[psEvent->uValue] != NULL) {
    /* Set before the lock: an interrupt that sees the bus as taken must also find the new holder's
       record. */
    psCallbacksCurr = apsUsers[psEvent->uValue];
    Sch_vLockTask(ARBITER_I2C_PRIORITY);
    /* Checked before the grant, so the user's first transfer does not meet an error the last
       holder left. */
    uint32_t uError = Port_uI2cGetError();
    if (uError != 0u) {
      TraceLog_vError("I2C required reinit, error code: 0x%08lx\n", (unsigned long)uError);
      vReInitBus();
    }
    /* Nothing is unlocked here. The bus stays taken until ArbiterI2C_eReleaseAccess is called,
       which may be long after this callback returns. */
    psCallbacksCurr->pfGranted();
  }
}

/* The record's index in the users' table, added on its first request;
 * ARBITER_I2C_USERS_MAX when the table is full. */
static uint32_t uIndexUser(const ArbiterI2CCallbacks *psCallbacks) {
  /* Search and store run with interrupts off, or two users asking at once could claim the same
     free entry. The saved mask lets callers come with interrupts already disabled. */
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uIndex = 0;
  /* Stops at the record itself or at the first free entry. With A and B stored, B gives 1 and a
     new C gives 2; with eight others stored the result is 8. */
  while (uIndex < ARBITER_I2C_USERS_MAX && apsUsers[uIndex] != psCallbacks && apsUsers[uIndex] != NULL) {
    uIndex++;
  }
  if (uIndex < ARBITER_I2C_USERS_MAX) {
    apsUsers[uIndex] = psCallbacks;
  }
  Port_vIrqRestore(uMask);
  return uIndex;
}

uint8_t ArbiterI2C_eRequestAccess(const ArbiterI2CCallbacks *psCallbacks) {
  if (psCallbacks == NULL) {
    TraceLog_vError("%s: No callbacks provided.\n", "ArbiterI2C_eRequestAccess");
    return 1;
  }
  /* The one mandatory entry, since the task calls it without a check; the forwarders test theirs
     for NULL. */
  if (psCallbacks->pfGranted == NULL) {
    TraceLog_vError("%s: No callback provided for granted access.\n", "ArbiterI2C_eRequestAccess");
    return 1;
  }
  uint32_t uIndex = uIndexUser(psCallbacks);
  /* A full table is caught first, so its index is not posted. If only the post fails, the record
     keeps its entry and a later request finds it again. */
  if (uIndex == ARBITER_I2C_USERS_MAX ||
      Sch_ePostEvent(ARBITER_I2C_PRIORITY, ARBITER_I2C_SIGNAL_REQUEST, uIndex) != SCH_OK) {
    TraceLog_vError("%s: Bus request failed.\n", "ArbiterI2C_eRequestAccess");
    return 1;
  }
  return 0;
}

/* To be called by the holder: the check covers whether the bus is taken, not by whom. */
uint8_t ArbiterI2C_eReleaseAccess(void) {
  if (!bTaken()) {
    TraceLog_vError("%s: Bus was not taken!\n", "ArbiterI2C_eReleaseAccess");
    return 1;
  }
  Sch_vUnlockTask(ARBITER_I2C_PRIORITY);
  return 0;
}

uint8_t ArbiterI2C_eReInitBus(void) {
  if (!bTaken()) {
    TraceLog_vError("%s: Bus was not taken!\n", "ArbiterI2C_eReInitBus");
    return 1;
  }
  vReInitBus();
  return 0;
}

/* Blocks the caller for up to ARBITER_I2C_TIMEOUT_MS. The cast loses nothing for a 7-bit address. */
int32_t ArbiterI2C_iReadReg(uint16_t uAddress, uint8_t uRegister, uint8_t *puBuffer, uint16_t uLength) {
  return Port_iI2cReadRegister((uint8_t)uAddress, uRegister, puBuffer, uLength, ARBITER_I2C_TIMEOUT_MS);
}

int32_t ArbiterI2C_iWriteReg(uint16_t uAddress, uint8_t uRegister, const uint8_t *puBuffer, uint16_t uLength) {
  return Port_iI2cWriteRegister((uint8_t)uAddress, uRegister, puBuffer, uLength, ARBITER_I2C_TIMEOUT_MS);
}

int32_t ArbiterI2C_iSend(uint16_t uAddress, const uint8_t *puBuffer, uint16_t uLength) {
  return Port_iI2cTransmit((uint8_t)uAddress, puBuffer, uLength, ARBITER_I2C_TIMEOUT_MS);
}

/* Returns while the DMA is still writing, so the buffer must stay valid and the bus held until the
   completion or error callback. */
int32_t ArbiterI2C_iRecvNonBlocking(uint16_t uAddress, uint8_t *puBuffer, uint16_t uLength) {
  return Port_iI2cReceiveDma((uint8_t)uAddress, puBuffer, uLength);
}
