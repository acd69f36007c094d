#include "erp/erp_copro_config.h"

#include "port/port.h"

static uint8_t auPedalSettings[ERP_COPRO_PEDAL_INPUTS];
static uint8_t eMode; /* 1: raw data */
static uint32_t uPending;

void ERP_Copro_Config_vResetState(void) {
  for (uint32_t i = 0; i < ERP_COPRO_PEDAL_INPUTS; i++) {
    auPedalSettings[i] = 0;
  }
  eMode = 0;
  uPending = 0;
}

int32_t ERP_Copro_Config_iSetConfigPedalSingle(uint32_t uInput, uint8_t uValue) {
  if (uInput >= ERP_COPRO_PEDAL_INPUTS) {
    return -1;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  auPedalSettings[uInput] = uValue;
  uPending |= ERP_COPRO_PENDING_PEDAL_SETTINGS;
  Port_vIrqRestore(uMask);
  return 0;
}

void ERP_Copro_Config_vRequestRawData(uint32_t uOn) { eMode = uOn != 0u ? 1u : 0u; }

uint8_t ERP_Copro_Config_uGetPedalSetting(uint32_t uInput) {
  return uInput < ERP_COPRO_PEDAL_INPUTS ? auPedalSettings[uInput] : 0u;
}

uint8_t ERP_Copro_Config_uGetMode(void) { return eMode; }
