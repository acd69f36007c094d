#include "keybed/keybed_copro_config.h"

#include "port/port.h"

#define KEYBED_COPRO_DEFAULTS {1, 1, 20, 20, 50}

static const uint8_t cauDefaults[KEYBED_COPRO_CONFIG_ITEMS] = KEYBED_COPRO_DEFAULTS;
static uint8_t auItems[KEYBED_COPRO_CONFIG_ITEMS] = KEYBED_COPRO_DEFAULTS;
static uint32_t uPending;

void Keybed_Copro_Config_vResetState(void) {
  for (uint32_t i = 0; i < KEYBED_COPRO_CONFIG_ITEMS; i++) {
    auItems[i] = cauDefaults[i];
  }
  uPending = 0;
}

int32_t Keybed_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue) {
  if (uItem >= KEYBED_COPRO_CONFIG_ITEMS) {
    return 2;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  auItems[uItem] = uValue;
  uPending |= 1u << uItem;
  Port_vIrqRestore(uMask);
  return 0;
}

uint8_t Keybed_Copro_Config_uGetItem(uint32_t uItem) { return uItem < KEYBED_COPRO_CONFIG_ITEMS ? auItems[uItem] : 0u; }
