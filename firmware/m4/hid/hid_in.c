/*
 * Finds the current report for a report id and hands back a pointer and a length. For live input
 * reports the pointer from the owning module is passed on, whereas a persistent page is copied
 * behind its id byte into a static buffer. The model being built decides which modules stand
 * behind ids 2 and 3 and whether ids 4 and 5 exist.
 */
#include "hid/hid_in.h"

#include <stddef.h>

#include "buttons/buttons_report.h"
#include "config/m4_model.h"
#include "midi_embedded/midi_embedded_interface.h"
#include "persistent/persistent_data.h"
#include "system/utils_mem.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_capsense_copro.h"
#include "k32/k32_copro_reports.h"
#include "k32/k32_pitch_mod_copro.h"
#include "k32/k32_touchstrip_copro.h"
#else
#include "erp/erp_copro_report.h"
#include "touchstrip/touchstrip_copro_report.h"
#endif

static uint8_t auFeatureReport[HID_FEATURE_REPORT_LENGTH];

static int32_t iGetPage(uint32_t uId, uint8_t **ppuData, uint32_t *puLength) {
  uint8_t *puPage;
  uint32_t uLength = PERSISTENT_DATA_PAGE_SIZE;
  /* Id 0xD3 asks for page 3. The length goes in as the page size, and the copy uses whatever value
     the call leaves there. */
  int32_t iResult = PERSISTENT_DATA_iGetPtrPage(&puPage, uId - HID_REPORT_ID_PAGE_FIRST, &uLength);
  if (iResult != 0) {
    /* The caller's pointer and length stay untouched here, while an unknown id clears both, so the
       result must be checked before using them. */
    return iResult;
  }
  /* The next page request overwrites this buffer, so a caller must have finished with the previous
     page by then. */
  auFeatureReport[0] = (uint8_t)uId;
  (void)UTILS_MEM_vCopyFast(&auFeatureReport[1], puPage, uLength);
  *ppuData = auFeatureReport;
  *puLength = 1u + uLength;
  return 0;
}

static int32_t iGive(uint8_t *puReport, uint32_t uLength, uint8_t **ppuData, uint32_t *puLength) {
  *ppuData = puReport;
  *puLength = uLength;
  return 0;
}

int32_t HID_In_iGetReportPtr(uint32_t uId, uint8_t **ppuData, uint32_t *puLength) {
  if (uId >= HID_REPORT_ID_PAGE_FIRST && uId <= HID_REPORT_ID_PAGE_LAST) {
    return iGetPage(uId, ppuData, puLength);
  }
  switch (uId) {
    case HID_REPORT_ID_BUTTONS:
      return iGive(Buttons_puGetReport(), BUTTONS_REPORT_LENGTH, ppuData, puLength);
#if defined(M4_MODEL_K32)
    case HID_REPORT_ID_ENCODERS_PEDALS:
      return iGive(K32_Main_Copro_puGetReport(), K32_REPORT_MAIN_LENGTH, ppuData, puLength);
    case HID_REPORT_ID_TOUCHSTRIP:
      return iGive(K32_Capsense_Copro_puGetReport(), K32_REPORT_CAPSENSE_LENGTH, ppuData, puLength);
    case HID_REPORT_ID_TOUCHSTRIP_SLIDER:
      return iGive(K32_Touchstrip_Copro_puGetReport(), K32_REPORT_TOUCHSTRIP_LENGTH, ppuData, puLength);
    case HID_REPORT_ID_PITCH_MOD:
      return iGive(K32_Pitch_Mod_Copro_puGetReport(), K32_REPORT_PITCH_MOD_LENGTH, ppuData, puLength);
#else
    case HID_REPORT_ID_ENCODERS_PEDALS:
      return iGive(ERP_Copro_puGetReport(), ERP_COPRO_REPORT_LENGTH, ppuData, puLength);
    case HID_REPORT_ID_TOUCHSTRIP:
      return iGive(Touchstrip_Copro_puGetReport(), TOUCHSTRIP_COPRO_REPORT_LENGTH, ppuData, puLength);
#endif
    case HID_REPORT_ID_CURRENT_VALUES:
      return MIDI_Embedded_iGetReport(ppuData, puLength);
    default:
      *ppuData = NULL;
      *puLength = 0;
      return HID_RESULT_UNKNOWN_REPORT;
  }
}
