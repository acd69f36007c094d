/* The encoder and pedal coprocessor's current input report 0x02 (28 bytes
 * with the id): encoder touch bits and positions, pedal values and bits. */
#ifndef ERP_COPRO_REPORT_H
#define ERP_COPRO_REPORT_H

#include <stdint.h>

#define ERP_COPRO_REPORT_LENGTH 28u
#define ERP_COPRO_REPORT_PEDALS 18u

/* The reference snapshot; all zero until the coprocessor has been read. */
uint8_t *ERP_Copro_puGetReport(void);
/* The analog value of pedal input 0-3 (u16 at byte 18 + 2 input); 0 above 3. */
int32_t ERP_Copro_iGetCurrValuePedal(uint32_t uInput);
void ERP_Copro_vResetReport(void);

#endif
