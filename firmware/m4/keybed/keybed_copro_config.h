/*
 * The keybed controller's registers as the keybed task uses them: the
 * writable registers 8-12 (operating mode, aftertouch enable, dead time,
 * scan period, hysteresis), stored with a pending bit for the task to write
 * one at a time; the identity read once; the keybed test's three registers
 * read while a test runs. Setters run in other tasks or interrupts and take
 * interrupts off around the values and the pending mask.
 */
#ifndef KEYBED_COPRO_CONFIG_H
#define KEYBED_COPRO_CONFIG_H

#include <stdbool.h>
#include <stdint.h>

#include "copro/copro_driver.h"

#define KEYBED_COPRO_CONFIG_ITEMS 5u
#define KEYBED_COPRO_ITEM_OPERATING_MODE 0u
#define KEYBED_COPRO_ITEM_DEAD_TIME 2u
#define KEYBED_COPRO_ITEM_SCAN_PERIOD 3u
#define KEYBED_COPRO_PENDING_ALL 0x1Fu

#define KEYBED_COPRO_MODE_NORMAL 1u
#define KEYBED_COPRO_MODE_TEST 3u

/* The local state of the keybed test. */
#define KEYBED_TEST_NONE 0u
#define KEYBED_TEST_FAILED 2u
#define KEYBED_TEST_ACTIVE 3u
/* Register 5's value once the controller has finished its test. */
#define KEYBED_TEST_FINISHED 2u

/* Items 0-4 (registers 8-12): 0; another item: 2. */
int32_t Keybed_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue);
uint8_t Keybed_Copro_Config_uGetItem(uint32_t uItem);
/* The defaults 1, 1, 20, 20, 50, none pending, identity not read, no test. */
void Keybed_Copro_Config_vResetState(void);
/* Every register pending again (start and every reset). */
void Keybed_Copro_Config_vRequestRefresh(void);
uint32_t Keybed_Copro_Config_uGetPending(void);

/* Writes the first pending register in the order 8-12; a failed write is
 * logged and stays pending. Always 0: the bus access is over either way. */
int32_t Keybed_Copro_Config_eUpdate(CoproDriverObject *psDriver);

/* Identity and firmware version (registers 1 and 2). */
int32_t Keybed_Copro_Config_eReadInfo(CoproDriverObject *psDriver);
uint8_t Keybed_Copro_Config_uGetInfoState(void);
/* 0 with a pointer to the identity and version bytes when read, else 2. */
int32_t Keybed_Copro_Config_eGetPtrFwVersion(const uint8_t **ppuVersion);

/* On: operating mode 3 pending and the test active; off: mode 1 pending. */
void Keybed_Copro_Config_vRequestTestKeybed(bool bOn);
bool Keybed_Copro_Config_bTestKeybedActive(void);
uint8_t Keybed_Copro_Config_uGetStateTestKeybed(void);
/* Reads registers 5-7; the test is over once register 5 reads 2, failed
 * when a read fails (its result returned). */
int32_t Keybed_Copro_Config_eReadTestKeybed(CoproDriverObject *psDriver);
/* 0 with a pointer to the test state, result and last failed pin. */
int32_t Keybed_Copro_Config_eGetPtrTestKeybed(const uint8_t **ppuTest);

#endif
