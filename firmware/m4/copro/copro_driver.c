/*
 * Carries register accesses to a coprocessor through the bus functions copied into its object, and
 * remembers the register of the last access that returned 0. Reads, writes and the register select
 * of a poll pass their result through one recorder; the poll compares against it to leave out a
 * select the chip does not need. A bus table has to be registered before the first transfer,
 * because transfers call straight through it.
 */
#include "copro/copro_driver.h"

#include <stddef.h>

#include "arbiter/arbiter_i2c.h"

#define COPRO_REG_IDENTITY 1u
#define COPRO_REG_VERSION 2u

CoproBusIO Copro_sBusIOArbiter(uint16_t uAddress) {
  return (CoproBusIO){NULL,
                      NULL,
                      uAddress,
                      ArbiterI2C_iReadReg,
                      ArbiterI2C_iWriteReg,
                      ArbiterI2C_iSend,
                      ArbiterI2C_iRecvNonBlocking};
}

int32_t Copro_iRegisterBusIO(CoproDriverObject *psObject, const CoproBusIO *psIO) {
  if (psObject == NULL) {
    return -1;
  }
  psObject->sIO = *psIO;
  /* With the arbiter's table, which has no init function, this gives -1 although the table has
     been copied. */
  return psObject->sIO.pfInit != NULL ? psObject->sIO.pfInit() : -1;
}

int32_t Copro_iInit(CoproDriverObject *psObject, uint8_t uOption) {
  if (psObject->uInitialised != 0u) {
    return -1;
  }
  psObject->uInitialised = 1;
  psObject->uRegisterLast = 0;
  psObject->uOption = uOption;
  return 0;
}

int32_t Copro_iDeInit(CoproDriverObject *psObject) {
  if (psObject->uInitialised == 0u) {
    return -1;
  }
  psObject->uInitialised = 0;
  /* Forgetting the register makes the next poll of a non-zero register send its number again, as a
     restarted chip needs. */
  psObject->uRegisterLast = 0;
  return 0;
}

static int32_t iRecord(CoproDriverObject *psObject, uint8_t uRegister, int32_t iResult) {
  if (iResult == 0) {
    psObject->uRegisterLast = uRegister;
  }
  return iResult;
}

int32_t Copro_iReadReg(CoproDriverObject *psObject, uint8_t uRegister, uint8_t *puBuffer, uint16_t uLength) {
  return iRecord(psObject, uRegister, psObject->sIO.pfReadReg(psObject->sIO.uAddress, uRegister, puBuffer, uLength));
}

int32_t Copro_iWriteReg(CoproDriverObject *psObject, uint8_t uRegister, const uint8_t *puBuffer, uint16_t uLength) {
  return iRecord(psObject, uRegister, psObject->sIO.pfWriteReg(psObject->sIO.uAddress, uRegister, puBuffer, uLength));
}

/* Polling register 16 twice sends 16 once; a read of register 1 in between makes the next poll
   send it again. A 0 from the last call means the receive was started, not that puBuffer is
   filled. */
int32_t Copro_iReceiveControls(CoproDriverObject *psObject, uint8_t uRegister, uint8_t *puBuffer,
                               uint16_t uLength) {
  if (psObject->uRegisterLast != uRegister) {
    int32_t iResult = iRecord(psObject, uRegister, psObject->sIO.pfSend(psObject->sIO.uAddress, &uRegister, 1u));
    if (iResult != 0) {
      return iResult;
    }
  }
  return psObject->sIO.pfRecvNonBlocking(psObject->sIO.uAddress, puBuffer, uLength);
}

int32_t Copro_iReadDeviceInfo(CoproDriverObject *psObject, CoproDeviceInfo *psInfo) {
  uint8_t uIdentity = 0;
  uint8_t uVersion = 0;
  int32_t iResult = Copro_iReadReg(psObject, COPRO_REG_IDENTITY, &uIdentity, 1u);
  if (iResult == 0) {
    iResult = Copro_iReadReg(psObject, COPRO_REG_VERSION, &uVersion, 1u);
  }
  if (iResult == 0) {
    /* The values are stored only when both reads succeed; a failure changes the state alone. */
    psInfo->uIdentity = uIdentity;
    psInfo->uVersion = uVersion;
    psInfo->eState = COPRO_INFO_READ;
  } else {
    psInfo->eState = COPRO_INFO_FAILED;
  }
  return iResult;
}
