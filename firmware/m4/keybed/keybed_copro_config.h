/*
 * The keybed controller's writable registers 8-12 (operating mode,
 * aftertouch enable, dead time, scan period, hysteresis), stored with a
 * pending bit for the keybed task to write.
 */
#ifndef KEYBED_COPRO_CONFIG_H
#define KEYBED_COPRO_CONFIG_H

#include <stdint.h>

#define KEYBED_COPRO_CONFIG_ITEMS 5u
#define KEYBED_COPRO_ITEM_DEAD_TIME 2u
#define KEYBED_COPRO_ITEM_SCAN_PERIOD 3u

/* Items 0-4 (registers 8-12): 0; another item: 2. */
int32_t Keybed_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue);
uint8_t Keybed_Copro_Config_uGetItem(uint32_t uItem);
/* The defaults 1, 1, 20, 20, 50, none pending. */
void Keybed_Copro_Config_vResetState(void);

#endif
