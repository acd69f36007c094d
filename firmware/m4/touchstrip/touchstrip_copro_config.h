/*
 * Settings of the touch-strip coprocessor that the firmware's tasks write to
 * the chip (the two wheels' value thresholds), stored with a pending bit
 * under disabled interrupts and written one per bus access by its task; the
 * chip's identity, read once; the raw-data mode.
 */
#ifndef TOUCHSTRIP_COPRO_CONFIG_H
#define TOUCHSTRIP_COPRO_CONFIG_H

#include <stdint.h>

#include "copro/copro_driver.h"

#define TOUCHSTRIP_COPRO_PENDING_ALL 0x3u
#define TOUCHSTRIP_COPRO_INFO_READ 0u

/* Item 0 or 1: that wheel's threshold, 0; another item: 2. */
uint8_t Touchstrip_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue);
/* Raw data instead of control readings while on. */
void Touchstrip_Copro_Config_vRequestRawData(uint32_t uOn);
/* Both thresholds pending again (after a reset of the chip). */
void Touchstrip_Copro_Config_vRequestRefresh(void);
/* 0 with a pointer to the firmware version word once the identity was read,
 * else 2. */
uint8_t Touchstrip_Copro_Config_eGetPtrFwVersion(const uint32_t **ppuVersion);

/* In the coprocessor's task, holding the bus: read the identity / write one
 * pending threshold (wheel 0 first). Bus results. */
int32_t Touchstrip_Copro_Config_eReadInfo(CoproDriverObject *psDriver);
int32_t Touchstrip_Copro_Config_eUpdate(CoproDriverObject *psDriver);
uint8_t Touchstrip_Copro_Config_uGetInfoState(void);
uint32_t Touchstrip_Copro_Config_uGetPending(void);

uint8_t Touchstrip_Copro_Config_uGetMode(void);
void Touchstrip_Copro_Config_vResetState(void);

#endif
