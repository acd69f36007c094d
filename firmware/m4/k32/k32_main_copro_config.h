/*
 * Settings of the K32's main coprocessor (GD32 at 0x19), stored with a
 * pending bit for its task to write one per bus access: items 0 encoder
 * position threshold, 1 pedal value threshold, 3 operating mode, 4
 * aftertouch enable, 5 dead time, 6 scan period, 7 hysteresis; bit 2 marks
 * the pedal settings of inputs 0 and 1. All pending at start and after every
 * reset of the chip. Its identity, firmware version and supply states, read
 * once.
 */
#ifndef K32_MAIN_COPRO_CONFIG_H
#define K32_MAIN_COPRO_CONFIG_H

#include <stdint.h>

#include "copro/copro_driver.h"

#define K32_MAIN_COPRO_ITEMS 8u
#define K32_MAIN_COPRO_ITEM_PEDAL_SETTINGS 2u
#define K32_MAIN_COPRO_ITEM_DEAD_TIME 5u
#define K32_MAIN_COPRO_ITEM_SCAN_PERIOD 6u
#define K32_MAIN_COPRO_PEDAL_INPUTS 2u
#define K32_MAIN_COPRO_PENDING_ALL 0xFFu

/* 0, or 2 for item 2 and items above 7. */
int32_t K32_Main_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue);
/* Pedal input 0 or 1: 0; -1 otherwise. */
int32_t K32_Main_Copro_Config_iSetConfigPedalSingle(uint32_t uInput, uint8_t uValue);
uint8_t K32_Main_Copro_Config_uGetItem(uint32_t uItem);
uint8_t K32_Main_Copro_Config_uGetPedalSetting(uint32_t uInput);
/* Every setting pending again (after a reset of the chip). */
void K32_Main_Copro_Config_vRequestRefresh(void);
/* 0 with a pointer to the firmware version word once the identity was read,
 * else 2. */
uint8_t K32_Main_Copro_Config_eGetPtrFwVersion(const uint32_t **ppuVersion);

/* In the main coprocessor's task, holding the bus. Reads identity, version
 * and both supply states (registers 1-4), warning of a supply that is not
 * good and of a low power-good line; a bus result. */
int32_t K32_Main_Copro_Config_eReadInfo(CoproDriverObject *psDriver);
/* Writes the first pending setting (pedal settings, encoder and pedal
 * thresholds, operating mode, aftertouch enable, dead time, scan period,
 * hysteresis), clearing its bit on success. A failed write of the first
 * three gives its bus result; of the others it is logged, stays pending and
 * gives 0. */
int32_t K32_Main_Copro_Config_eUpdate(CoproDriverObject *psDriver);
uint8_t K32_Main_Copro_Config_uGetInfoState(void);
uint32_t K32_Main_Copro_Config_uGetPending(void);
void K32_Main_Copro_Config_vResetState(void);

#endif
