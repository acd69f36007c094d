/*
 * The current input reports of the K32's coprocessors (lengths with the id):
 * 0x02 main coprocessor (23: encoders, two pedal inputs, pedal and
 * footswitch bits), 0x03 capacitive keys (3), 0x04 touch-strip slider (7),
 * 0x05 pitch and modulation sliders (13). All zero until read.
 */
#ifndef K32_COPRO_REPORTS_H
#define K32_COPRO_REPORTS_H

#include <stdint.h>

#define K32_REPORT_MAIN_LENGTH 23u
#define K32_REPORT_CAPSENSE_LENGTH 3u
#define K32_REPORT_TOUCHSTRIP_LENGTH 7u
#define K32_REPORT_PITCH_MOD_LENGTH 13u

uint8_t *K32_Main_Copro_puGetReport(void);
uint8_t *K32_Capsense_Copro_puGetReport(void);
uint8_t *K32_Touchstrip_Copro_puGetReport(void);
uint8_t *K32_Pitch_Mod_Copro_puGetReport(void);

/* Pedal input 0 or 1 (u16 at byte 17 + 2 input); 0 above 1. */
int32_t K32_Main_Copro_iGetCurrValuePedal(uint32_t uInput);
/* 0 the pitch position, 1 the modulation position; 0 otherwise. */
int32_t K32_Pitch_Mod_Copro_iGetCurrValue(uint32_t uSlider);

void K32_Copro_vResetReports(void);

#endif
