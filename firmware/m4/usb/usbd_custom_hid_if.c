#include "usb/usbd_custom_hid_if.h"

#include <stddef.h>
#include <string.h>

#include "hid/hid_out.h"
#include "system/trace_log.h"
#include "usb/usbd_core.h"

/* The largest input report with its id (0xAA). */
#define USBD_CUSTOM_HID_REPORT_MAX 64u

static UsbdCustomHidState eState;
static uint8_t auReportInFlight[USBD_CUSTOM_HID_REPORT_MAX];
static uint8_t auBufferOut[USBD_CUSTOM_HID_OUT_REPORT_MAX];

void CUSTOM_HID_vResetState(void) { eState = USBD_CUSTOM_HID_NOT_STARTED; }

int32_t CUSTOM_HID_SendReport(const uint8_t *puReport, uint32_t uLength) {
  if (eState == USBD_CUSTOM_HID_BUSY) {
    return USBD_CUSTOM_HID_RESULT_BUSY;
  }
  if (eState != USBD_CUSTOM_HID_IDLE || uLength > USBD_CUSTOM_HID_REPORT_MAX) {
    return USBD_CUSTOM_HID_RESULT_FAIL;
  }
  memcpy(auReportInFlight, puReport, uLength);
  eState = USBD_CUSTOM_HID_BUSY;
  if (USBD_eTransmit(USBD_CUSTOM_HID_IN_ENDPOINT, auReportInFlight, uLength) != USBD_OK) {
    eState = USBD_CUSTOM_HID_IDLE;
    return USBD_CUSTOM_HID_RESULT_FAIL;
  }
  return 0;
}

static void vArmReception(void) {
  if (USBD_ePrepareReceive(USBD_CUSTOM_HID_OUT_ENDPOINT, auBufferOut, sizeof auBufferOut) != USBD_OK) {
    TraceLog_vError("USB HID: Receive start failed.\n");
  }
}

/* The dispatcher is done with the output report. */
static void vAcknowledge(int32_t iResult) {
  (void)iResult;
  if (eState != USBD_CUSTOM_HID_NOT_STARTED) {
    vArmReception();
  }
}

void CUSTOM_HID_Init_HS(void) {
  eState = USBD_CUSTOM_HID_IDLE;
  vArmReception();
}

void CUSTOM_HID_DeInit_HS(void) { eState = USBD_CUSTOM_HID_NOT_STARTED; }

void CUSTOM_HID_InComplete_HS(void) {
  if (eState == USBD_CUSTOM_HID_BUSY) {
    eState = USBD_CUSTOM_HID_IDLE;
  }
}

void CUSTOM_HID_Receive_HS(uint32_t uLength) {
  uint32_t uTaken = uLength < sizeof auBufferOut ? uLength : sizeof auBufferOut;
  if (HID_Out_iReportRxCallback(auBufferOut, uTaken, HID_SOURCE_USB, vAcknowledge) != 0) {
    vArmReception();
  }
}
