/*
 * LED output reports 0x80-0x83 from the USB host (layer 0) or Linux (layer
 * 1), queued for the LED task (priority 2), which applies them and then
 * acknowledges each to its sender.
 */
#ifndef LEDS_HID_INTERFACE_H
#define LEDS_HID_INTERFACE_H

#include <stdint.h>

#include "hid/hid_out.h"

#define LEDS_TASK_PRIORITY 2u
#define LEDS_SIGNAL_REPORT_RECEIVED 3u
#define LEDS_SIGNAL_REPORT_ERROR 10u
#define LEDS_REPORT_QUEUE_LENGTH 18u

/* The length of LED report 0x80-0x83 with its id: 1 + the LEDs of its
 * range in this build. */
uint32_t LEDs_HIDInterface_uGetReportLength(uint32_t uId);
/* 0 queued; 1 refused, not acknowledged, nothing queued lost: the queue is
 * full (the LED task is told) or there is no LED task to apply it. */
int32_t LEDs_HIDInterface_eReportRxCallback(const uint8_t *puReport, uint32_t uLayer, HidAcknowledge pfAcknowledge);
/* LED task: applies the oldest queued report to its layer (one colour code
 * per LED of the id's range, marked for redraw) and acknowledges it. */
void LEDs_HIDInterface_vParseNext(void);
/* Reports waiting to be applied. */
uint32_t LEDs_HIDInterface_uGetQueued(void);

void LEDs_HIDInterface_vResetState(void);

#endif
