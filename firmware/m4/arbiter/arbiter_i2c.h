/*
 * The I2C bus arbiter: lends I2C1 to one coprocessor task at a time. The
 * arbiter task's queue is the waiting line; it is locked exactly while some
 * task holds the bus, so its lock flag is the bus-taken flag. The holder does
 * any number of transfers and gives the bus back; a bus error left from an
 * earlier holder is repaired before the next one starts.
 */
#ifndef ARBITER_I2C_H
#define ARBITER_I2C_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define ARBITER_I2C_PRIORITY 8u
#define ARBITER_I2C_QUEUE_LENGTH 8u
#define ARBITER_I2C_SIGNAL_REQUEST 3u
/* Timeout of the blocking transfers. */
#define ARBITER_I2C_TIMEOUT_MS 5u

/* One constant record per user. Every entry but pfGranted may be empty; all
 * run in the I2C interrupt except pfGranted, which runs in the arbiter task. */
typedef struct {
  void (*pfGranted)(void);
  void (*pfTxComplete)(void);
  void (*pfRxComplete)(void);
  void (*pfError)(uint32_t uErrorCode);
} ArbiterI2CCallbacks;

void ArbiterI2C_vResetState(void);
/* Created by the attached stage. */
void ArbiterI2C_vCreateTask(void);
void ArbiterI2C_vTask(SchEvent *psEvent);

/* Queues a request: 0, or 1 when the record is incomplete or the line full.
 * Any task. */
uint8_t ArbiterI2C_eRequestAccess(const ArbiterI2CCallbacks *psCallbacks);
/* 0, or 1 when the bus was not taken. */
uint8_t ArbiterI2C_eReleaseAccess(void);
/* The holder, before releasing after a bus error: 0, or 1 when not taken. */
uint8_t ArbiterI2C_eReInitBus(void);

/* Transfers for the chip drivers (7-bit addresses): 0 done, 1 error, 2 busy,
 * 3 timeout. The receive only starts; its end is the holder's pfRxComplete
 * or pfError. */
int32_t ArbiterI2C_iReadReg(uint16_t uAddress, uint8_t uRegister, uint8_t *puBuffer, uint16_t uLength);
int32_t ArbiterI2C_iWriteReg(uint16_t uAddress, uint8_t uRegister, const uint8_t *puBuffer, uint16_t uLength);
int32_t ArbiterI2C_iSend(uint16_t uAddress, const uint8_t *puBuffer, uint16_t uLength);
int32_t ArbiterI2C_iRecvNonBlocking(uint16_t uAddress, uint8_t *puBuffer, uint16_t uLength);

#endif
