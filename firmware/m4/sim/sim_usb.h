/*
 * The simulator's USB host: it attaches to the device controller at high or
 * full speed, resets the bus, runs control transfers on endpoint 0 and
 * bulk or interrupt transfers on the other endpoints, and records what the
 * device answered (data, NAK, STALL, zero-length packets). Each step the
 * device takes runs in the firmware's USB interrupt, at once.
 */
#ifndef SIM_USB_H
#define SIM_USB_H

#include <stdbool.h>
#include <stdint.h>

#include "port/port.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  SIM_USB_ACK,
  SIM_USB_NAK,   /* the device had nothing armed */
  SIM_USB_STALL, /* the endpoint is stalled */
  SIM_USB_DETACHED,
} SimUsbResult;

typedef struct {
  uint8_t bmRequestType;
  uint8_t bRequest;
  uint16_t wValue;
  uint16_t wIndex;
  uint16_t wLength;
} SimUsbSetup;

void SimUsb_vReset(void);
/* True while the device shows itself (pull-up on). */
bool SimUsb_bDeviceConnected(void);
/* Plugs the cable in and resets the bus at the speed. */
SimUsbResult SimUsb_eAttach(PortUsbSpeed eSpeed);
void SimUsb_vDetach(void);
uint8_t SimUsb_uGetAddress(void);

/* A control transfer: the data stage (wLength bytes at most) goes out of or
 * into puData, *puLength gets the bytes moved. A device that does not
 * answer a stage gives NAK. */
SimUsbResult SimUsb_eControl(const SimUsbSetup *psSetup, uint8_t *puData, uint32_t *puLength);
/* The SETUP packet and data stage only: the status stage is left for
 * SimUsb_eControlStatus, so a test can inject an IN time-out first. */
SimUsbResult SimUsb_eControlNoStatus(const SimUsbSetup *psSetup, uint8_t *puData, uint32_t *puLength);
SimUsbResult SimUsb_eControlStatus(const SimUsbSetup *psSetup);
/* The SETUP packet only. */
SimUsbResult SimUsb_eSetup(const SimUsbSetup *psSetup);
/* Reads one packet of a control read's data stage (at most 64 bytes). */
SimUsbResult SimUsb_eControlInPacket(uint8_t *puData, uint32_t *puLength);

/* Takes the IN transfer armed on the endpoint (at most uMax bytes); a
 * zero-length packet gives ACK with length 0. */
SimUsbResult SimUsb_eIn(uint8_t uEndpoint, uint8_t *puData, uint32_t uMax, uint32_t *puLength);
/* Sends bytes to an OUT endpoint as one transfer. */
SimUsbResult SimUsb_eOut(uint8_t uEndpoint, const uint8_t *puData, uint32_t uLength);
/* The host took the IN packet armed on the endpoint but its acknowledgement
 * was lost: the controller flags an IN time-out. */
void SimUsb_vInjectInTimeout(uint8_t uEndpoint);

bool SimUsb_bEndpointOpen(uint8_t uAddress);
bool SimUsb_bEndpointStalled(uint8_t uAddress);
/* Zero-length packets the device sent on the IN endpoint since power-on. */
uint32_t SimUsb_uGetZeroLengthPackets(uint8_t uEndpoint);

#ifdef __cplusplus
}
#endif

#endif
