/*
 * The driver pattern of the control coprocessor chips: an object bound to
 * the bus functions (the arbiter's transfers) and the chip's 7-bit address,
 * that remembers the register of its last successful access. The chips keep
 * their register pointer between reads, so polling the control block needs
 * the register number only once.
 *
 * Results are the bus results: 0 done, 1 error, 2 busy, 3 timeout; -1 for a
 * call the object's state does not allow.
 */
#ifndef COPRO_DRIVER_H
#define COPRO_DRIVER_H

#include <stdint.h>

typedef struct {
  int32_t (*pfInit)(void);
  int32_t (*pfDeInit)(void);
  uint16_t uAddress;
  int32_t (*pfReadReg)(uint16_t uAddress, uint8_t uRegister, uint8_t *puBuffer, uint16_t uLength);
  int32_t (*pfWriteReg)(uint16_t uAddress, uint8_t uRegister, const uint8_t *puBuffer, uint16_t uLength);
  int32_t (*pfSend)(uint16_t uAddress, const uint8_t *puBuffer, uint16_t uLength);
  int32_t (*pfRecvNonBlocking)(uint16_t uAddress, uint8_t *puBuffer, uint16_t uLength);
} CoproBusIO;

typedef struct {
  CoproBusIO sIO;
  uint8_t uInitialised;
  uint8_t uRegisterLast;
  uint8_t uOption;
} CoproDriverObject;

/* The chip's identity (register 1) and firmware version (register 2). */
#define COPRO_INFO_READ 0u
#define COPRO_INFO_NOT_READ 1u
#define COPRO_INFO_FAILED 2u

typedef struct {
  uint32_t uIdentity;
  uint32_t uVersion;
  uint8_t eState;
} CoproDeviceInfo;

/* The arbiter's transfers at an address (no bus init or de-init). */
CoproBusIO Copro_sBusIOArbiter(uint16_t uAddress);

/* Copies the IO: the bus init's result, or -1 when it has none. */
int32_t Copro_iRegisterBusIO(CoproDriverObject *psObject, const CoproBusIO *psIO);
/* -1 when already initialised; else 0 with the option stored. */
int32_t Copro_iInit(CoproDriverObject *psObject, uint8_t uOption);
/* -1 when not initialised. */
int32_t Copro_iDeInit(CoproDriverObject *psObject);
int32_t Copro_iReadReg(CoproDriverObject *psObject, uint8_t uRegister, uint8_t *puBuffer, uint16_t uLength);
int32_t Copro_iWriteReg(CoproDriverObject *psObject, uint8_t uRegister, const uint8_t *puBuffer, uint16_t uLength);
/* Starts the read of the control block at uRegister by DMA, sending the
 * register number first unless it was the last register. */
int32_t Copro_iReceiveControls(CoproDriverObject *psObject, uint8_t uRegister, uint8_t *puBuffer,
                               uint16_t uLength);

/* Reads both registers: state read when both succeed, else failed; the
 * first failing result. */
int32_t Copro_iReadDeviceInfo(CoproDriverObject *psObject, CoproDeviceInfo *psInfo);

#endif
