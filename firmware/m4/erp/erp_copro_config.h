/*
 * Settings of the encoder and pedal coprocessor that the firmware's tasks
 * write to the chip: each setter stores its value and marks it pending with
 * interrupts disabled; the coprocessor's task writes pending values later.
 */
#ifndef ERP_COPRO_CONFIG_H
#define ERP_COPRO_CONFIG_H

#include <stdint.h>

#define ERP_COPRO_PEDAL_INPUTS 4u
#define ERP_COPRO_PENDING_PEDAL_SETTINGS 0x1u

/* The setting byte of pedal input 0-3: 0, or -1 for a higher input. */
int32_t ERP_Copro_Config_iSetConfigPedalSingle(uint32_t uInput, uint8_t uValue);
/* Raw data instead of control readings while on. */
void ERP_Copro_Config_vRequestRawData(uint32_t uOn);

uint8_t ERP_Copro_Config_uGetPedalSetting(uint32_t uInput);
uint8_t ERP_Copro_Config_uGetMode(void);
void ERP_Copro_Config_vResetState(void);

#endif
