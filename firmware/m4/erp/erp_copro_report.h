/* The encoder and pedal coprocessor's snapshots: a ring of four input
 * reports 0x02 (28 bytes with the id: encoder touch bits and positions,
 * pedal values and bits). The current report is the reference, the last
 * snapshot compared and reported. */
#ifndef ERP_COPRO_REPORT_H
#define ERP_COPRO_REPORT_H

#include <stdint.h>

#define ERP_COPRO_REPORT_ID 0x02u
#define ERP_COPRO_REPORT_LENGTH 28u
#define ERP_COPRO_REPORT_PEDALS 18u
#define ERP_COPRO_ENCODERS 8u

/* The reference snapshot; all zero until the coprocessor has been read.
 * Read without a lock by other tasks and the USB interrupt. */
uint8_t *ERP_Copro_puGetReport(void);
/* The analog value of pedal input 0-3 (u16 at byte 18 + 2 input); 0 above 3. */
int32_t ERP_Copro_iGetCurrValuePedal(uint32_t uInput);
/* The snapshot the next reading goes into (its id set). */
uint8_t *ERP_Copro_puGetWriteSnapshot(void);
/* A reading has arrived in the write snapshot: advance, and compare it with
 * the reference when it directly follows it (MIDI and report 0x02 by the
 * encoders' and pedals' destinations); the first only tells the template
 * module the encoder positions. */
void ERP_Copro_vProcessBufferNew(void);
void ERP_Copro_vResetReport(void);

#endif
