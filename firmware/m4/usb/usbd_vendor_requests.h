/*
 * The keyboard's service requests: vendor control requests to the device,
 * one table for each direction. They need no configuration and stay
 * unauthenticated, as the service tools use them on any computer. Runs in
 * the USB interrupt.
 */
#ifndef USBD_VENDOR_REQUESTS_H
#define USBD_VENDOR_REQUESTS_H

#include <stdint.h>

#include "usb/usbd_core.h"

/* Starts the data or status stage of the request, or stalls it (USBD_FAIL). */
uint8_t USBD_COMPOSITE_Device_Vendor_Request(const UsbdSetupRequest *psRequest);
/* The request's status stage has reached the host. */
void USBD_COMPOSITE_Device_Vendor_RequestEnded(const UsbdSetupRequest *psRequest);

#endif
