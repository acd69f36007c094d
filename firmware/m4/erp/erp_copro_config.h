/*
 * Settings of the encoder and pedal coprocessor that the firmware's tasks
 * write to the chip: each setter stores its value and marks it pending with
 * interrupts disabled; the coprocessor's task writes one pending value per
 * bus access and clears its bit only after a successful write. Also the
 * chip's identity, read once, and the raw-data mode.
 */
#ifndef ERP_COPRO_CONFIG_H
#define ERP_COPRO_CONFIG_H

#include <stdint.h>

#include "copro/copro_driver.h"

#define ERP_COPRO_PEDAL_INPUTS 4u

/* Pending values. */
#define ERP_COPRO_PENDING_ENCODER_THRESHOLD 0x1u
#define ERP_COPRO_PENDING_PEDAL_THRESHOLD 0x2u
#define ERP_COPRO_PENDING_PEDAL_SETTINGS 0x4u
#define ERP_COPRO_PENDING_ALL 0x7u

/* Items of the vendor request. */
#define ERP_COPRO_ITEM_ENCODER_THRESHOLD 0u
#define ERP_COPRO_ITEM_PEDAL_THRESHOLD 1u

/* Item 0 the encoder position threshold, 1 the pedal value threshold: 0;
 * another item: 2. */
uint8_t ERP_Copro_Config_eSetItem(uint32_t uItem, uint16_t uValue);
/* The setting byte of pedal input 0-3: 0, or -1 for a higher input. */
int32_t ERP_Copro_Config_iSetConfigPedalSingle(uint32_t uInput, uint8_t uValue);
/* Raw data instead of control readings while on. */
void ERP_Copro_Config_vRequestRawData(uint32_t uOn);
/* Every value pending again (after a reset of the chip). */
void ERP_Copro_Config_vRequestRefresh(void);
/* 0 with a pointer to the firmware version word once the identity was read,
 * else 2. */
uint8_t ERP_Copro_Config_eGetPtrFwVersion(const uint32_t **ppuVersion);

/* In the coprocessor's task, holding the bus: read the identity (registers
 * 1 and 2) / write one pending value. Bus results. */
int32_t ERP_Copro_Config_eReadInfo(CoproDriverObject *psDriver);
int32_t ERP_Copro_Config_eUpdate(CoproDriverObject *psDriver);
uint8_t ERP_Copro_Config_uGetInfoState(void);
uint32_t ERP_Copro_Config_uGetPending(void);

uint8_t ERP_Copro_Config_uGetPedalSetting(uint32_t uInput);
uint8_t ERP_Copro_Config_uGetMode(void);
void ERP_Copro_Config_vResetState(void);

#endif
