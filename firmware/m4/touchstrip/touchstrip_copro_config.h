/* Settings of the touch-strip coprocessor (single bytes, read by its task). */
#ifndef TOUCHSTRIP_COPRO_CONFIG_H
#define TOUCHSTRIP_COPRO_CONFIG_H

#include <stdint.h>

/* Raw data instead of control readings while on. */
void Touchstrip_Copro_Config_vRequestRawData(uint32_t uOn);
uint8_t Touchstrip_Copro_Config_uGetMode(void);
void Touchstrip_Copro_Config_vResetState(void);

#endif
