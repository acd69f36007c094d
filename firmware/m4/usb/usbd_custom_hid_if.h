/*
 * The HID glue to the USB device's custom HID class (interface 2): input
 * reports to the host on endpoint 0x82, output reports from endpoint 0x02
 * to the HID output dispatcher (source: the USB host). An output report is
 * held until the dispatcher acknowledges it; only then is 0x02 re-armed, so
 * the host cannot send the next one before the previous one was taken.
 */
#ifndef USBD_CUSTOM_HID_IF_H
#define USBD_CUSTOM_HID_IF_H

#include <stdint.h>

typedef enum {
  USBD_CUSTOM_HID_NOT_STARTED = 0,
  USBD_CUSTOM_HID_IDLE = 1,
  USBD_CUSTOM_HID_BUSY = 2,
} UsbdCustomHidState;

#define USBD_CUSTOM_HID_RESULT_BUSY 1
#define USBD_CUSTOM_HID_RESULT_FAIL 3

#define USBD_CUSTOM_HID_IN_ENDPOINT 0x82u
#define USBD_CUSTOM_HID_OUT_ENDPOINT 0x02u
#define USBD_CUSTOM_HID_PACKET 64u
/* The largest output report with its id. */
#define USBD_CUSTOM_HID_OUT_REPORT_MAX 256u

/* Sends one input report (its id first): 0, 1 while the previous one is
 * being sent, 3 when the class is not started or the report could not be
 * sent. The report is copied. */
int32_t CUSTOM_HID_SendReport(const uint8_t *puReport, uint32_t uLength);

/* Class callbacks (USB interrupt): the configuration was set or left, the
 * transfer on 0x82 completed, an output report of uLength bytes arrived. */
void CUSTOM_HID_Init_HS(void);
void CUSTOM_HID_DeInit_HS(void);
void CUSTOM_HID_InComplete_HS(void);
void CUSTOM_HID_Receive_HS(uint32_t uLength);

void CUSTOM_HID_vResetState(void);

#endif
