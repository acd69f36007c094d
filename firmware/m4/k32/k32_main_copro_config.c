/*
 * Keeps the coprocessor's settings in RAM with one pending bit each and carries them to the chip,
 * at most one register write per call. Setters store a value and raise its bit;
 * K32_Main_Copro_Config_eUpdate takes the first raised bit in the order of casWrites, writes that
 * value and raises the bit again if the write fails. A refresh request raises all eight bits, so
 * eight successful calls load the chip anew. Separately, K32_Main_Copro_Config_eReadInfo fills the
 * device info, whose state decides whether the version can be fetched.
 */
#include "k32/k32_main_copro_config.h"

#include <stdbool.h>
#include <stddef.h>

#include "port/port.h"
#include "system/trace_log.h"

#define GD32_REG_IDENTITY 1u
#define GD32_REG_VERSION 2u
#define GD32_REG_SUPPLY_PRIMARY 3u
#define GD32_REG_SUPPLY_AUX 4u
#define GD32_REG_PEDAL_SETTINGS 12u

/* Indexed by item. The entry for item 2 is never sent: the pedal settings live in auPedalSettings,
   and K32_Main_Copro_Config_uGetItem(2) gives this 0. */
static const uint8_t cauDefaults[K32_MAIN_COPRO_ITEMS] = {8, 8, 0, 1, 1, 0, 20, 50};

/* The writes in their order: item, register, name of a failure that is only
 * logged (NULL: the failure is the access's result). */
static const struct {
  uint8_t uItem;
  uint8_t uRegister;
  const char *pcName;
} casWrites[] = {
    {K32_MAIN_COPRO_ITEM_PEDAL_SETTINGS, GD32_REG_PEDAL_SETTINGS, NULL},
    {0, 10, NULL},
    {1, 11, NULL},
    {3, 5, "GD32_SetOperatingMode"},
    {4, 6, "GD32_SetAftertouchEnable"},
    {5, 7, "GD32_SetAftertouchDeadTime"},
    {6, 8, "GD32_SetAftertouchScanPeriod"},
    {7, 9, "GD32_SetAftertouchHysteresis"},
};

static uint8_t auItems[K32_MAIN_COPRO_ITEMS];
static uint8_t auPedalSettings[K32_MAIN_COPRO_PEDAL_INPUTS];
/* Bit n set means item n still has to be written. volatile does not make |= and &= indivisible, so
   the setters, the refresh and the update change it with interrupts off. */
static volatile uint8_t eMaskConfigUpdated;
static CoproDeviceInfo sDeviceInfo;

void K32_Main_Copro_Config_vResetState(void) {
  for (uint32_t i = 0; i < K32_MAIN_COPRO_ITEMS; i++) {
    auItems[i] = cauDefaults[i];
  }
  for (uint32_t i = 0; i < K32_MAIN_COPRO_PEDAL_INPUTS; i++) {
    auPedalSettings[i] = 0;
  }
  eMaskConfigUpdated = K32_MAIN_COPRO_PENDING_ALL;
  sDeviceInfo = (CoproDeviceInfo){0, 0, COPRO_INFO_NOT_READ};
}

/* Value and bit change inside one interrupt lock, so the update cannot take the bit without the
   new value. */
static void vStorePending(uint8_t *puField, uint8_t uValue, uint32_t uBit) {
  uint32_t uMask = Port_uIrqSaveDisable();
  *puField = uValue;
  eMaskConfigUpdated |= (uint8_t)(1u << uBit);
  Port_vIrqRestore(uMask);
}

int32_t K32_Main_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue) {
  if (uItem == K32_MAIN_COPRO_ITEM_PEDAL_SETTINGS || uItem >= K32_MAIN_COPRO_ITEMS) {
    return 2;
  }
  vStorePending(&auItems[uItem], uValue, uItem);
  return 0;
}

int32_t K32_Main_Copro_Config_iSetConfigPedalSingle(uint32_t uInput, uint8_t uValue) {
  if (uInput >= K32_MAIN_COPRO_PEDAL_INPUTS) {
    return -1;
  }
  vStorePending(&auPedalSettings[uInput], uValue, K32_MAIN_COPRO_ITEM_PEDAL_SETTINGS);
  return 0;
}

uint8_t K32_Main_Copro_Config_uGetItem(uint32_t uItem) { return uItem < K32_MAIN_COPRO_ITEMS ? auItems[uItem] : 0u; }

uint8_t K32_Main_Copro_Config_uGetPedalSetting(uint32_t uInput) {
  return uInput < K32_MAIN_COPRO_PEDAL_INPUTS ? auPedalSettings[uInput] : 0u;
}

void K32_Main_Copro_Config_vRequestRefresh(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  eMaskConfigUpdated = K32_MAIN_COPRO_PENDING_ALL;
  Port_vIrqRestore(uMask);
}

uint8_t K32_Main_Copro_Config_eGetPtrFwVersion(const uint32_t **ppuVersion) {
  if (sDeviceInfo.eState != COPRO_INFO_READ) {
    return 2;
  }
  *ppuVersion = &sDeviceInfo.uVersion;
  return 0;
}

/* Stops at the first failed read, which marks the info failed and leaves the identity and version
   fields as they were. A bad supply or power-good line gives only a warning: the result is still 0
   and the info counts as read. */
int32_t K32_Main_Copro_Config_eReadInfo(CoproDriverObject *psDriver) {
  static const uint8_t cauRegisters[] = {GD32_REG_IDENTITY, GD32_REG_VERSION, GD32_REG_SUPPLY_PRIMARY,
                                         GD32_REG_SUPPLY_AUX};
  uint8_t auValues[sizeof cauRegisters] = {0};
  for (uint32_t i = 0; i < sizeof cauRegisters; i++) {
    int32_t iResult = Copro_iReadReg(psDriver, cauRegisters[i], &auValues[i], 1u);
    if (iResult != 0) {
      sDeviceInfo.eState = COPRO_INFO_FAILED;
      return iResult;
    }
  }
  sDeviceInfo = (CoproDeviceInfo){auValues[0], auValues[1], COPRO_INFO_READ};
  if (auValues[2] == 0u) {
    TraceLog_vWarn("Primary supply: NOK\n");
  }
  if (auValues[3] == 0u) {
    TraceLog_vWarn("Aux supply: NOK\n");
  }
  if (!Port_bReadPin('I', 8)) {
    TraceLog_vWarn("Power Good not asserted!\n");
  }
  return 0;
}

int32_t K32_Main_Copro_Config_eUpdate(CoproDriverObject *psDriver) {
  for (uint32_t i = 0; i < sizeof casWrites / sizeof casWrites[0]; i++) {
    uint8_t uBit = (uint8_t)(1u << casWrites[i].uItem);
    if ((eMaskConfigUpdated & uBit) == 0u) {
      continue;
    }
    uint32_t uMask = Port_uIrqSaveDisable();
    /* The bit is cleared and the value copied before the bus write. A setter that runs during the
       write raises the bit again and its value goes out on a later call; clearing afterwards would
       lose that change. */
    eMaskConfigUpdated &= (uint8_t)~uBit;
    const uint8_t *puValue = &auItems[casWrites[i].uItem];
    uint8_t auValue[K32_MAIN_COPRO_PEDAL_INPUTS] = {*puValue, 0};
    uint16_t uLength = 1u;
    /* Both inputs share one bit and one two-byte write, so a change to either sends both. */
    if (casWrites[i].uItem == K32_MAIN_COPRO_ITEM_PEDAL_SETTINGS) {
      auValue[0] = auPedalSettings[0];
      auValue[1] = auPedalSettings[1];
      uLength = K32_MAIN_COPRO_PEDAL_INPUTS;
    }
    Port_vIrqRestore(uMask);
    int32_t iResult = Copro_iWriteReg(psDriver, casWrites[i].uRegister, auValue, uLength);
    if (iResult == 0) {
      return 0;
    }
    /* Only the bit has to be put back, as the value is still stored; the retry sends whatever is
       stored by then. */
    uMask = Port_uIrqSaveDisable();
    eMaskConfigUpdated |= uBit;
    Port_vIrqRestore(uMask);
    if (casWrites[i].pcName == NULL) {
      return iResult;
    }
    TraceLog_vError("%s returned %ld.\n", casWrites[i].pcName, (long)iResult);
    return 0;
  }
  return 0;
}

uint8_t K32_Main_Copro_Config_uGetInfoState(void) { return sDeviceInfo.eState; }

uint32_t K32_Main_Copro_Config_uGetPending(void) { return eMaskConfigUpdated; }
