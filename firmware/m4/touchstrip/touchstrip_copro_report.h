/* The touch-strip coprocessor's current input report 0x03 (13 bytes with
 * the id): touch strip, wheels, octave section and root key. */
#ifndef TOUCHSTRIP_COPRO_REPORT_H
#define TOUCHSTRIP_COPRO_REPORT_H

#include <stdint.h>

#define TOUCHSTRIP_COPRO_REPORT_LENGTH 13u
#define TOUCHSTRIP_COPRO_REPORT_WHEELS 8u
#define TOUCHSTRIP_COPRO_WHEELS 2u

/* The reference snapshot; all zero until the coprocessor has been read. */
uint8_t *Touchstrip_Copro_puGetReport(void);
/* The value of wheel 0 or 1 (u16 at byte 8 + 2 wheel); 0 for a higher wheel. */
int32_t Touchstrip_Copro_iGetCurrValueWheel(uint32_t uWheel);
void Touchstrip_Copro_vResetReport(void);

#endif
