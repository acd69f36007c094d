/*
 * Keeps a static main coprocessor report, zero but for its id 0x02, and reads pedal values out of
 * it.
 */
#include "k32/k32_copro_reports.h"

#include <string.h>

#include "k32/k32_main_copro_config.h"
#include "system/byte_order.h"

#define K32_REPORT_MAIN_PEDALS 17u

static uint8_t auMainReport[K32_REPORT_MAIN_LENGTH] = {0x02};

void K32_Copro_vResetReports(void) {
  memset(auMainReport, 0, sizeof auMainReport);
  auMainReport[0] = 0x02;
}

uint8_t *K32_Main_Copro_puGetReport(void) { return auMainReport; }

int32_t K32_Main_Copro_iGetCurrValuePedal(uint32_t uInput) {
  /* Input 1 is read at byte 17 + 2 * 1 = 19. */
  return uInput < K32_MAIN_COPRO_PEDAL_INPUTS ? ByteOrder_uGetU16(&auMainReport[K32_REPORT_MAIN_PEDALS + 2u * uInput])
                                              : 0;
}
