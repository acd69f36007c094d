/*
 * The K32's touch strip (MT6611 touch-slider chip at 0x16, slider 1, reset
 * line PD13). Its task (priority 10) polls the position every 10 ms on the
 * coprocessors' polling machine: report 0x04, the strip's MIDI and its bar
 * of LEDs 51-63; the chip's sensitivity is written when it changed.
 */
#ifndef K32_TOUCHSTRIP_COPRO_H
#define K32_TOUCHSTRIP_COPRO_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define K32_TOUCHSTRIP_COPRO_PRIORITY 10u
#define K32_TOUCHSTRIP_COPRO_QUEUE_LENGTH 4u
#define K32_TOUCHSTRIP_COPRO_TICK_SLOT 36u
#define K32_TOUCHSTRIP_COPRO_ADDRESS 0x16u

extern uint32_t eStateK32TouchstripCoproFSM;

void K32_Touchstrip_Copro_vCreateTask(void);
void vK32TouchstripCoproFSMTask(SchEvent *psEvent);
void K32_Touchstrip_Copro_vResetState(void);

/* The sensitivity, whatever the item; 0. */
int32_t K32_Touchstrip_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue);
uint8_t K32_Touchstrip_Copro_Config_uGetSensitivity(void);

/* Report 0x04 (7 bytes with the id): time of the last change, position
 * (0 not touched). */
uint8_t *K32_Touchstrip_Copro_puGetReport(void);

#endif
