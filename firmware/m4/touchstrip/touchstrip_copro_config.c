/*
 * Keeps the wheel thresholds with one pending bit each, so that setters never touch the bus: they
 * store a value and mark it, and the coprocessor's task later writes it through eUpdate. Setters
 * and eUpdate share the mask and the values, which they change with interrupts off.
 */
#include "touchstrip/touchstrip_copro_config.h"

#include "port/port.h"

#define TOUCHSTRIP_COPRO_REG_THRESHOLD 112u
#define TOUCHSTRIP_COPRO_WHEELS 2u
#define TOUCHSTRIP_COPRO_THRESHOLD_DEFAULT 5u

static uint8_t auThresholds[TOUCHSTRIP_COPRO_WHEELS];
static uint8_t eMaskConfigUpdated;
static CoproDeviceInfo sDeviceInfo;
static uint8_t eMode; /* 1: raw data */

void Touchstrip_Copro_Config_vResetState(void) {
  for (uint32_t i = 0; i < TOUCHSTRIP_COPRO_WHEELS; i++) {
    auThresholds[i] = TOUCHSTRIP_COPRO_THRESHOLD_DEFAULT;
  }
  eMaskConfigUpdated = TOUCHSTRIP_COPRO_PENDING_ALL;
  /* Marked as not read, so the identity has to be fetched again before a version is handed out. */
  sDeviceInfo = (CoproDeviceInfo){0, 0, COPRO_INFO_NOT_READ};
  eMode = 0;
}

uint8_t Touchstrip_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue) {
  if (uItem >= TOUCHSTRIP_COPRO_WHEELS) {
    return 2;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  /* Value and bit change together, so the task cannot take the bit with the old value. */
  auThresholds[uItem] = uValue;
  eMaskConfigUpdated |= (uint8_t)(1u << uItem);
  Port_vIrqRestore(uMask);
  return 0;
}

void Touchstrip_Copro_Config_vRequestRawData(uint32_t uOn) { eMode = uOn != 0u ? 1u : 0u; }

void Touchstrip_Copro_Config_vRequestRefresh(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  eMaskConfigUpdated = TOUCHSTRIP_COPRO_PENDING_ALL;
  Port_vIrqRestore(uMask);
}

uint8_t Touchstrip_Copro_Config_eGetPtrFwVersion(const uint32_t **ppuVersion) {
  if (sDeviceInfo.eState != COPRO_INFO_READ) {
    return 2;
  }
  *ppuVersion = &sDeviceInfo.uVersion;
  return 0;
}

int32_t Touchstrip_Copro_Config_eReadInfo(CoproDriverObject *psDriver) {
  return Copro_iReadDeviceInfo(psDriver, &sDeviceInfo);
}

/* Taken and merged back with interrupts off, so a bit a setter sets in
 * between stays pending. */
int32_t Touchstrip_Copro_Config_eUpdate(CoproDriverObject *psDriver) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint8_t uTaken = eMaskConfigUpdated;
  eMaskConfigUpdated = 0;
  /* With both bits taken (3), wheel 0 is written and bit 1 stays for the next call. */
  uint32_t uWheel = (uTaken & 1u) != 0u ? 0u : 1u;
  uint8_t auValue[2] = {(uint8_t)uWheel, auThresholds[uWheel]};
  Port_vIrqRestore(uMask);

  int32_t iResult = 0;
  if (uTaken != 0u) {
    iResult = Copro_iWriteReg(psDriver, TOUCHSTRIP_COPRO_REG_THRESHOLD, auValue, sizeof auValue);
    if (iResult == 0) {
      /* Cleared only on success; after a bus error the bit is merged back and the write is tried
         again. */
      uTaken &= (uint8_t)~(1u << uWheel);
    }
  }
  uMask = Port_uIrqSaveDisable();
  eMaskConfigUpdated |= uTaken;
  Port_vIrqRestore(uMask);
  return iResult;
}

uint8_t Touchstrip_Copro_Config_uGetInfoState(void) { return sDeviceInfo.eState; }

uint32_t Touchstrip_Copro_Config_uGetPending(void) { return eMaskConfigUpdated; }

uint8_t Touchstrip_Copro_Config_uGetMode(void) { return eMode; }
