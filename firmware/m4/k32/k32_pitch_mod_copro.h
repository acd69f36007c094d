/*
 * The K32's pitch and modulation sliders (MT6611 touch-slider chip at 0x15,
 * both sliders, reset line PD11). Its task (priority 11) polls both
 * positions every 10 ms on the coprocessors' polling machine: report 0x05,
 * the wheels' MIDI and the bars of LEDs 164-176 and 177-189; the chip's
 * sensitivity is written when it changed.
 */
#ifndef K32_PITCH_MOD_COPRO_H
#define K32_PITCH_MOD_COPRO_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define K32_PITCH_MOD_COPRO_PRIORITY 11u
#define K32_PITCH_MOD_COPRO_QUEUE_LENGTH 4u
#define K32_PITCH_MOD_COPRO_TICK_SLOT 26u
#define K32_PITCH_MOD_COPRO_ADDRESS 0x15u

extern uint32_t eStateK32PitchModCoproFSM;

void K32_Pitch_Mod_Copro_vCreateTask(void);
void vK32PitchModCoproFSMTask(SchEvent *psEvent);
void K32_Pitch_Mod_Copro_vResetState(void);

/* The sensitivity, whatever the item; 0. */
int32_t K32_Pitch_Mod_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue);
uint8_t K32_Pitch_Mod_Copro_Config_uGetSensitivity(void);

/* Report 0x05 (13 bytes with the id): per slider, pitch then modulation,
 * the time of its last change, its position and two zero bytes. */
uint8_t *K32_Pitch_Mod_Copro_puGetReport(void);
/* 0 the pitch position, 1 the modulation position; 0 otherwise. */
int32_t K32_Pitch_Mod_Copro_iGetCurrValue(uint32_t uSlider);

#endif
