/*
 * Holds the wanted register values and what was last read from the keybed controller. Setters only
 * change memory and set pending bits; the bus is used by the update and read functions, which take
 * the driver object. Each update call writes at most one register, so several pending items need
 * several calls. The keybed test starts as a mode change through the same pending path, and its
 * progress is then followed by reading.
 */
#include "keybed/keybed_copro_config.h"

#include "port/port.h"
#include "system/trace_log.h"

#define KEYBED_COPRO_DEFAULTS {KEYBED_COPRO_MODE_NORMAL, 1, 20, 20, 50}
#define KEYBED_COPRO_REG_FIRST_ITEM 8u
#define KEYBED_COPRO_REG_TEST_STATE 5u
#define KEYBED_COPRO_TEST_BYTES 3u

static const uint8_t cauDefaults[KEYBED_COPRO_CONFIG_ITEMS] = KEYBED_COPRO_DEFAULTS;
static uint8_t auItems[KEYBED_COPRO_CONFIG_ITEMS] = KEYBED_COPRO_DEFAULTS;
/* Bit n stands for item n, which is register 8 + n; all five items together are 0x1F. */
static uint32_t eMaskConfigUpdated;
static uint8_t auDeviceInfo[2];
static uint8_t eStateDeviceInfo = COPRO_INFO_NOT_READ;
static uint8_t auInfoTestKeybed[KEYBED_COPRO_TEST_BYTES];
static volatile uint8_t eStateTestKeybedLocal;

static const char *const capcSetterNames[KEYBED_COPRO_CONFIG_ITEMS] = {
    "STM32G0_SetOperatingMode", "STM32G0_SetAftertouchEnable", "STM32G0_SetAftertouchDeadTime",
    "STM32G0_SetAftertouchScanPeriod", "STM32G0_SetAftertouchHysteresis"};

void Keybed_Copro_Config_vResetState(void) {
  for (uint32_t i = 0; i < KEYBED_COPRO_CONFIG_ITEMS; i++) {
    auItems[i] = cauDefaults[i];
  }
  /* The defaults are not pending after this, so they reach the controller only once a refresh is
     requested or an item is set. */
  eMaskConfigUpdated = 0;
  eStateDeviceInfo = COPRO_INFO_NOT_READ;
  for (uint32_t i = 0; i < KEYBED_COPRO_TEST_BYTES; i++) {
    auInfoTestKeybed[i] = 0;
  }
  eStateTestKeybedLocal = KEYBED_TEST_NONE;
}

int32_t Keybed_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue) {
  if (uItem >= KEYBED_COPRO_CONFIG_ITEMS) {
    return 2;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  /* Value and bit change in one section with interrupts off, so the task cannot take the bit
     together with the old value. */
  auItems[uItem] = uValue;
  eMaskConfigUpdated |= 1u << uItem;
  Port_vIrqRestore(uMask);
  return 0;
}

uint8_t Keybed_Copro_Config_uGetItem(uint32_t uItem) { return uItem < KEYBED_COPRO_CONFIG_ITEMS ? auItems[uItem] : 0u; }

void Keybed_Copro_Config_vRequestRefresh(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  eMaskConfigUpdated = KEYBED_COPRO_PENDING_ALL;
  Port_vIrqRestore(uMask);
}

uint32_t Keybed_Copro_Config_uGetPending(void) { return eMaskConfigUpdated; }

/* The pending bits are taken and merged back with interrupts off; a bit a
 * setter sets in between stays pending, and its value is written later. */
int32_t Keybed_Copro_Config_eUpdate(CoproDriverObject *psDriver) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uTaken = eMaskConfigUpdated;
  eMaskConfigUpdated = 0;
  /* The lowest set bit wins. With 0x14 pending, item 2 is written to register 10 and 0x10 is
     merged back; the next call writes item 4 to register 12. */
  uint32_t uItem = 0;
  while (uItem < KEYBED_COPRO_CONFIG_ITEMS && (uTaken & (1u << uItem)) == 0u) {
    uItem++;
  }
  /* The value is copied while interrupts are still off, so that the bus write can run with them
     on. */
  uint8_t uValue = uItem < KEYBED_COPRO_CONFIG_ITEMS ? auItems[uItem] : 0u;
  Port_vIrqRestore(uMask);

  if (uItem < KEYBED_COPRO_CONFIG_ITEMS) {
    int32_t iResult = Copro_iWriteReg(psDriver, (uint8_t)(KEYBED_COPRO_REG_FIRST_ITEM + uItem), &uValue, 1u);
    if (iResult == 0) {
      uTaken &= ~(1u << uItem);
    } else {
      TraceLog_vError("%s returned %ld.\n", capcSetterNames[uItem], (long)iResult);
    }
  }
  uMask = Port_uIrqSaveDisable();
  eMaskConfigUpdated |= uTaken;
  Port_vIrqRestore(uMask);
  return 0;
}

int32_t Keybed_Copro_Config_eReadInfo(CoproDriverObject *psDriver) {
  CoproDeviceInfo sInfo = {0};
  int32_t iResult = Copro_iReadDeviceInfo(psDriver, &sInfo);
  auDeviceInfo[0] = (uint8_t)sInfo.uIdentity;
  auDeviceInfo[1] = (uint8_t)sInfo.uVersion;
  /* The bytes are stored even when the read failed; this state decides whether
     Keybed_Copro_Config_eGetPtrFwVersion hands them out. */
  eStateDeviceInfo = sInfo.eState;
  return iResult;
}

uint8_t Keybed_Copro_Config_uGetInfoState(void) { return eStateDeviceInfo; }

int32_t Keybed_Copro_Config_eGetPtrFwVersion(const uint8_t **ppuVersion) {
  if (eStateDeviceInfo != COPRO_INFO_READ) {
    return 2;
  }
  *ppuVersion = auDeviceInfo;
  return 0;
}

void Keybed_Copro_Config_vRequestTestKeybed(bool bOn) {
  uint32_t uMask = Port_uIrqSaveDisable();
  auItems[KEYBED_COPRO_ITEM_OPERATING_MODE] = bOn ? KEYBED_COPRO_MODE_TEST : KEYBED_COPRO_MODE_NORMAL;
  eMaskConfigUpdated |= 1u << KEYBED_COPRO_ITEM_OPERATING_MODE;
  /* Switching off leaves the local state alone: an active test ends only through
     Keybed_Copro_Config_eReadTestKeybed or a state reset. */
  if (bOn) {
    eStateTestKeybedLocal = KEYBED_TEST_ACTIVE;
  }
  Port_vIrqRestore(uMask);
}

bool Keybed_Copro_Config_bTestKeybedActive(void) { return eStateTestKeybedLocal == KEYBED_TEST_ACTIVE; }

uint8_t Keybed_Copro_Config_uGetStateTestKeybed(void) { return eStateTestKeybedLocal; }

int32_t Keybed_Copro_Config_eReadTestKeybed(CoproDriverObject *psDriver) {
  int32_t iResult = 0;
  /* The first failed read ends the loop, and the bytes after it keep their earlier values. */
  for (uint32_t i = 0; i < KEYBED_COPRO_TEST_BYTES && iResult == 0; i++) {
    iResult = Copro_iReadReg(psDriver, (uint8_t)(KEYBED_COPRO_REG_TEST_STATE + i), &auInfoTestKeybed[i], 1u);
  }
  if (iResult != 0) {
    /* KEYBED_TEST_FAILED and KEYBED_TEST_FINISHED are both 2 but belong to different values: the
       first is the local state, the second what register 5 reads. */
    eStateTestKeybedLocal = KEYBED_TEST_FAILED;
  } else if (auInfoTestKeybed[0] == KEYBED_TEST_FINISHED) {
    eStateTestKeybedLocal = KEYBED_TEST_NONE;
  }
  return iResult;
}

int32_t Keybed_Copro_Config_eGetPtrTestKeybed(const uint8_t **ppuTest) {
  *ppuTest = auInfoTestKeybed;
  return 0;
}
