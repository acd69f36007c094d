/* The buttons' current input report 0x01 (7 bytes with the id). */
#ifndef BUTTONS_REPORT_H
#define BUTTONS_REPORT_H

#include <stdint.h>

#define BUTTONS_REPORT_LENGTH 7u

/* The last processed snapshot; all buttons released until the buttons task
 * has read them. */
uint8_t *Buttons_puGetReport(void);
/* 1 while Shift is held (bit 4 of byte 2), else 0. */
int32_t Buttons_eGetShiftState(void);
void Buttons_vResetReport(void);

#endif
