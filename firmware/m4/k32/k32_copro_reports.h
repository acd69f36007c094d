/*
 * The lengths (with the id) of the K32's coprocessor reports: 0x02 main
 * coprocessor (encoders, two pedal inputs, pedal and footswitch bits), 0x03
 * capacitive keys, 0x04 touch-strip slider, 0x05 pitch and modulation
 * sliders; the main coprocessor's current report (k32_main_copro.c).
 */
#ifndef K32_COPRO_REPORTS_H
#define K32_COPRO_REPORTS_H

#include <stdint.h>

#define K32_REPORT_MAIN_LENGTH 23u
#define K32_REPORT_CAPSENSE_LENGTH 3u
#define K32_REPORT_TOUCHSTRIP_LENGTH 7u
#define K32_REPORT_PITCH_MOD_LENGTH 13u

/* Report 0x02 as last read; zero until read. */
uint8_t *K32_Main_Copro_puGetReport(void);
/* Pedal input 0 or 1 (u16 at byte 17 + 2 input); 0 above 1. */
int32_t K32_Main_Copro_iGetCurrValuePedal(uint32_t uInput);

#endif
