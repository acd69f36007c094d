/* The buttons' current input report 0x01 (7 bytes with the id): the
 * reference snapshot of the buttons task. */
#ifndef BUTTONS_REPORT_H
#define BUTTONS_REPORT_H

#include <stdint.h>

#define BUTTONS_REPORT_LENGTH 7u
/* Shift: bit 4 of byte 2. */
#define BUTTONS_SHIFT_BYTE 2u
#define BUTTONS_SHIFT_BIT 0x10u

/* All buttons released until the buttons task has read them; read without a
 * lock from other tasks and the USB interrupt. */
uint8_t *Buttons_puGetReport(void);
/* 1 while Shift is held, else 0. */
int32_t Buttons_eGetShiftState(void);
void Buttons_vResetReport(void);

#endif
