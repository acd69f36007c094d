#include "touchstrip/touchstrip_copro_config.h"

static uint8_t eMode; /* 1: raw data */

void Touchstrip_Copro_Config_vResetState(void) { eMode = 0; }

void Touchstrip_Copro_Config_vRequestRawData(uint32_t uOn) { eMode = uOn != 0u ? 1u : 0u; }

uint8_t Touchstrip_Copro_Config_uGetMode(void) { return eMode; }
