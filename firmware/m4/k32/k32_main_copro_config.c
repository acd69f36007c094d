#include "k32/k32_main_copro_config.h"

#include "port/port.h"

static uint8_t auItems[K32_MAIN_COPRO_ITEMS];
static uint8_t auPedalSettings[K32_MAIN_COPRO_PEDAL_INPUTS];
static uint32_t uPending;

void K32_Main_Copro_Config_vResetState(void) {
  for (uint32_t i = 0; i < K32_MAIN_COPRO_ITEMS; i++) {
    auItems[i] = 0;
  }
  for (uint32_t i = 0; i < K32_MAIN_COPRO_PEDAL_INPUTS; i++) {
    auPedalSettings[i] = 0;
  }
  uPending = 0;
}

static void vStorePending(uint8_t *puField, uint8_t uValue, uint32_t uBit) {
  uint32_t uMask = Port_uIrqSaveDisable();
  *puField = uValue;
  uPending |= 1u << uBit;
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
