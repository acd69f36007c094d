/*
 * The current input report of the K32's main coprocessor: 0x02 (23 bytes
 * with the id: encoders, two pedal inputs, pedal and footswitch bits), zero
 * until read; the lengths of the K32's other chips' reports.
 */
#ifndef K32_COPRO_REPORTS_H
#define K32_COPRO_REPORTS_H

#include <stdint.h>

#define K32_REPORT_MAIN_LENGTH 23u
#define K32_REPORT_CAPSENSE_LENGTH 3u
#define K32_REPORT_TOUCHSTRIP_LENGTH 7u
#define K32_REPORT_PITCH_MOD_LENGTH 13u

uint8_t *K32_Main_Copro_puGetReport(void);

/* Pedal input 0 or 1 (u16 at byte 17 + 2 input); 0 above 1. */
int32_t K32_Main_Copro_iGetCurrValuePedal(uint32_t uInput);

void K32_Copro_vResetReports(void);

#endif
