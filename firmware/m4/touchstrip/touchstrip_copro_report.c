#include "touchstrip/touchstrip_copro_report.h"

#include <string.h>

#include "system/byte_order.h"

static uint8_t auTouchstripReport[TOUCHSTRIP_COPRO_REPORT_LENGTH] = {0x03};

void Touchstrip_Copro_vResetReport(void) {
  memset(auTouchstripReport, 0, sizeof auTouchstripReport);
  auTouchstripReport[0] = 0x03;
}

uint8_t *Touchstrip_Copro_puGetReport(void) { return auTouchstripReport; }

int32_t Touchstrip_Copro_iGetCurrValueWheel(uint32_t uWheel) {
  return uWheel < TOUCHSTRIP_COPRO_WHEELS
             ? ByteOrder_uGetU16(&auTouchstripReport[TOUCHSTRIP_COPRO_REPORT_WHEELS + 2u * uWheel])
             : 0;
}
