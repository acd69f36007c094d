#include "usb/usbd_custom_hid_if.h"

#include <stddef.h>
#include <string.h>

/* The largest input report with its id (0xAA). */
#define USBD_CUSTOM_HID_REPORT_MAX 64u

static UsbdCustomHidState eState;
static uint8_t auReportInFlight[USBD_CUSTOM_HID_REPORT_MAX];
static uint32_t uLengthInFlight;

void CUSTOM_HID_vResetState(void) {
  eState = USBD_CUSTOM_HID_NOT_STARTED;
  uLengthInFlight = 0;
}

int32_t CUSTOM_HID_SendReport(const uint8_t *puReport, uint32_t uLength) {
  if (eState == USBD_CUSTOM_HID_BUSY) {
    return USBD_CUSTOM_HID_RESULT_BUSY;
  }
  if (eState != USBD_CUSTOM_HID_IDLE || uLength > USBD_CUSTOM_HID_REPORT_MAX) {
    return USBD_CUSTOM_HID_RESULT_FAIL;
  }
  memcpy(auReportInFlight, puReport, uLength);
  uLengthInFlight = uLength;
  eState = USBD_CUSTOM_HID_BUSY;
  return 0;
}

const uint8_t *CUSTOM_HID_puGetReportInFlight(uint32_t *puLength) {
  *puLength = uLengthInFlight;
  return eState == USBD_CUSTOM_HID_BUSY ? auReportInFlight : NULL;
}

void CUSTOM_HID_Init_HS(void) { eState = USBD_CUSTOM_HID_IDLE; }

void CUSTOM_HID_InComplete_HS(void) {
  if (eState == USBD_CUSTOM_HID_BUSY) {
    eState = USBD_CUSTOM_HID_IDLE;
    uLengthInFlight = 0;
  }
}
