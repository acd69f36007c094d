/*
 * The HID glue to the USB device's custom HID class (interface 2): input
 * reports to the host on endpoint 0x82. The USB device core drives the class
 * callbacks; until the device has started the class, it is not started.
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

/* Sends one input report (its id first): 0, 1 while the previous one is
 * being sent, 3 when the class is not started. The report is copied. */
int32_t CUSTOM_HID_SendReport(const uint8_t *puReport, uint32_t uLength);
/* The report being sent (NULL when none) and its length. */
const uint8_t *CUSTOM_HID_puGetReportInFlight(uint32_t *puLength);

/* Class callbacks of the USB device core: the configuration was set, the
 * transfer on 0x82 completed. */
void CUSTOM_HID_Init_HS(void);
void CUSTOM_HID_InComplete_HS(void);

void CUSTOM_HID_vResetState(void);

#endif
