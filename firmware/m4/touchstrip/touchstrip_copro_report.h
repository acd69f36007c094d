/* The touch-strip coprocessor's snapshots: a ring of four input reports
 * 0x03 (13 bytes with the id: buttons, touch strip, wheels, root key). The
 * current report is the reference, the last snapshot compared and
 * reported. */
#ifndef TOUCHSTRIP_COPRO_REPORT_H
#define TOUCHSTRIP_COPRO_REPORT_H

#include <stdint.h>

#define TOUCHSTRIP_COPRO_REPORT_ID 0x03u
#define TOUCHSTRIP_COPRO_REPORT_LENGTH 13u
#define TOUCHSTRIP_COPRO_REPORT_WHEELS 8u
#define TOUCHSTRIP_COPRO_WHEELS 2u

/* The reference snapshot; all zero until the coprocessor has been read. */
uint8_t *Touchstrip_Copro_puGetReport(void);
/* The value of wheel 0 or 1 (u16 at byte 8 + 2 wheel); 0 for a higher wheel. */
int32_t Touchstrip_Copro_iGetCurrValueWheel(uint32_t uWheel);
/* The snapshot the next reading goes into (its id set). */
uint8_t *Touchstrip_Copro_puGetWriteSnapshot(void);
/* A reading has arrived: advance, and when it directly follows the
 * reference, the octave section, touch strip and wheels act on the changes
 * and report 0x03 goes by their groups; the bar LEDs follow. */
void Touchstrip_Copro_vProcessBufferNew(void);
void Touchstrip_Copro_vResetReport(void);

#endif
