#include "k32/k32_copro_reports.h"

#include <string.h>

#include "k32/k32_main_copro_config.h"
#include "system/byte_order.h"

#define K32_REPORT_MAIN_PEDALS 17u
#define K32_REPORT_PITCH_POSITION 3u
#define K32_REPORT_MODULATION_POSITION 9u

static uint8_t auMainReport[K32_REPORT_MAIN_LENGTH] = {0x02};
static uint8_t auCapsenseReport[K32_REPORT_CAPSENSE_LENGTH] = {0x03};
static uint8_t auTouchstripReport[K32_REPORT_TOUCHSTRIP_LENGTH] = {0x04};
static uint8_t auPitchModReport[K32_REPORT_PITCH_MOD_LENGTH] = {0x05};

void K32_Copro_vResetReports(void) {
  memset(auMainReport, 0, sizeof auMainReport);
  memset(auCapsenseReport, 0, sizeof auCapsenseReport);
  memset(auTouchstripReport, 0, sizeof auTouchstripReport);
  memset(auPitchModReport, 0, sizeof auPitchModReport);
  auMainReport[0] = 0x02;
  auCapsenseReport[0] = 0x03;
  auTouchstripReport[0] = 0x04;
  auPitchModReport[0] = 0x05;
}

uint8_t *K32_Main_Copro_puGetReport(void) { return auMainReport; }

uint8_t *K32_Capsense_Copro_puGetReport(void) { return auCapsenseReport; }

uint8_t *K32_Touchstrip_Copro_puGetReport(void) { return auTouchstripReport; }

uint8_t *K32_Pitch_Mod_Copro_puGetReport(void) { return auPitchModReport; }

int32_t K32_Main_Copro_iGetCurrValuePedal(uint32_t uInput) {
  return uInput < K32_MAIN_COPRO_PEDAL_INPUTS ? ByteOrder_uGetU16(&auMainReport[K32_REPORT_MAIN_PEDALS + 2u * uInput])
                                              : 0;
}

int32_t K32_Pitch_Mod_Copro_iGetCurrValue(uint32_t uSlider) {
  switch (uSlider) {
    case 0:
      return ByteOrder_uGetU16(&auPitchModReport[K32_REPORT_PITCH_POSITION]);
    case 1:
      return ByteOrder_uGetU16(&auPitchModReport[K32_REPORT_MODULATION_POSITION]);
    default:
      return 0;
  }
}
