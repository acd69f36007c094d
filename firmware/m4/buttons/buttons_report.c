#include "buttons/buttons_report.h"

#include <string.h>

static uint8_t auButtonsReport[BUTTONS_REPORT_LENGTH] = {0x01};

void Buttons_vResetReport(void) {
  memset(auButtonsReport, 0, sizeof auButtonsReport);
  auButtonsReport[0] = 0x01;
}

uint8_t *Buttons_puGetReport(void) { return auButtonsReport; }
