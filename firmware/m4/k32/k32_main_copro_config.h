/*
 * Settings of the K32's main coprocessor, stored with a pending bit for its
 * task to write: items 0 encoder position threshold, 1 pedal value
 * threshold, 3 operating mode, 4 aftertouch enable, 5 dead time, 6 scan
 * period, 7 hysteresis; bit 2 marks the pedal settings.
 */
#ifndef K32_MAIN_COPRO_CONFIG_H
#define K32_MAIN_COPRO_CONFIG_H

#include <stdint.h>

#define K32_MAIN_COPRO_ITEMS 8u
#define K32_MAIN_COPRO_ITEM_PEDAL_SETTINGS 2u
#define K32_MAIN_COPRO_ITEM_DEAD_TIME 5u
#define K32_MAIN_COPRO_ITEM_SCAN_PERIOD 6u
#define K32_MAIN_COPRO_PEDAL_INPUTS 2u

/* 0, or 2 for item 2 and items above 7. */
int32_t K32_Main_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue);
/* Pedal input 0 or 1: 0; -1 otherwise. */
int32_t K32_Main_Copro_Config_iSetConfigPedalSingle(uint32_t uInput, uint8_t uValue);
uint8_t K32_Main_Copro_Config_uGetItem(uint32_t uItem);
uint8_t K32_Main_Copro_Config_uGetPedalSetting(uint32_t uInput);
void K32_Main_Copro_Config_vResetState(void);

#endif
