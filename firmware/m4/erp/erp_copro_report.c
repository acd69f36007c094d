#include "erp/erp_copro_report.h"

#include <string.h>

#include "erp/erp_copro_config.h"
#include "system/byte_order.h"

static uint8_t auERPReport[ERP_COPRO_REPORT_LENGTH] = {0x02};

void ERP_Copro_vResetReport(void) {
  memset(auERPReport, 0, sizeof auERPReport);
  auERPReport[0] = 0x02;
}

uint8_t *ERP_Copro_puGetReport(void) { return auERPReport; }

int32_t ERP_Copro_iGetCurrValuePedal(uint32_t uInput) {
  return uInput < ERP_COPRO_PEDAL_INPUTS ? ByteOrder_uGetU16(&auERPReport[ERP_COPRO_REPORT_PEDALS + 2u * uInput]) : 0;
}
