/* The vendor requests' handlers beyond the persistent image and the
 * firmware's own information: LED driver access and self test, and the
 * keybed's and coprocessors' settings and versions. Each returns USBD_OK
 * with the data or status stage started, or USBD_FAIL for a stall. */
#ifndef USBD_VENDOR_HANDLERS_H
#define USBD_VENDOR_HANDLERS_H

#include <stdbool.h>
#include <stdint.h>

#include "usb/usbd_core.h"

typedef uint8_t (*VendorHandler)(const UsbdSetupRequest *psRequest);

typedef struct {
  uint8_t uRequest;
  VendorHandler pfHandler;
} VendorRequest;

/* Sends at most the object's length, whatever wLength asks; a request
 * without data stage only gets its status. */
uint8_t USBD_Vendor_eSendClamped(const uint8_t *puData, uint32_t uAvailable, uint16_t uAsked);

/* usbd_vendor_requests_leds.c */
extern const VendorRequest USBD_Vendor_asLedRequestsIn[];
extern const uint32_t USBD_Vendor_uLedRequestsInCount;
extern const VendorRequest USBD_Vendor_asLedRequestsOut[];
extern const uint32_t USBD_Vendor_uLedRequestsOutCount;

/* usbd_vendor_requests_controls.c */
extern const VendorRequest USBD_Vendor_asControlRequestsIn[];
extern const uint32_t USBD_Vendor_uControlRequestsInCount;
extern const VendorRequest USBD_Vendor_asControlRequestsOut[];
extern const uint32_t USBD_Vendor_uControlRequestsOutCount;
/* Information selectors 29-31 of 0xB3: false when the model has no such
 * chip or its identity was not read yet. */
bool USBD_Vendor_bGetCoprocessorVersion(uint16_t uSelector, uint32_t *puVersion);

#endif
