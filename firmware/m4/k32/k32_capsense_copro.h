/*
 * The K32's capacitive keys (BS83B16A at 0x50, reset line PF3): the eight
 * template buttons and the eight encoders' touch. Its task (priority 9)
 * polls the key state every 10 ms on the coprocessors' polling machine and
 * writes the sixteen key sensitivities when they changed.
 */
#ifndef K32_CAPSENSE_COPRO_H
#define K32_CAPSENSE_COPRO_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define K32_CAPSENSE_COPRO_PRIORITY 9u
#define K32_CAPSENSE_COPRO_QUEUE_LENGTH 4u
#define K32_CAPSENSE_COPRO_TICK_SLOT 45u
#define K32_CAPSENSE_COPRO_ADDRESS 0x50u
#define K32_CAPSENSE_KEYS 16u

extern uint32_t eStateK32CapsenseCoproFSM;

void K32_Capsense_Copro_vCreateTask(void);
void vK32CapsenseCoproFSMTask(SchEvent *psEvent);
void K32_Capsense_Copro_vResetState(void);

/* Item 0 only (else 2); key 0-15 (else 2): its sensitivity, written to the
 * chip limited to 8-100; 0. */
int32_t K32_Capsense_Copro_Config_eSetItem(uint32_t uItem, uint32_t uKey, uint8_t uValue);
uint8_t K32_Capsense_Copro_Config_uGetSensitivity(uint32_t uKey);

/* Report 0x03 (3 bytes with the id): template buttons, encoder touch. */
uint8_t *K32_Capsense_Copro_puGetReport(void);

#endif
