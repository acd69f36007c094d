/*
 * The raw-gadget side of the port's USB device controller: the simulated
 * firmware's own USB device shown to the Linux USB stack of the machine it
 * runs on, through /dev/raw-gadget (raw_gadget.ko on a device controller
 * such as dummy_hcd). It replaces the simulator's host (sim/sim_usb.h): the
 * rest of the firmware runs on the simulator as in the host build.
 *
 * The kernel's calls block, so threads wait on them; what they bring is
 * served as the firmware's USB interrupts by RawGadgetUsb_vServe, which
 * runs on the firmware's thread between two simulated milliseconds.
 */
#ifndef RAW_GADGET_USB_H
#define RAW_GADGET_USB_H

#include <stdbool.h>
#include <stdint.h>

/* The gadget device, the device controller to bind to and the fastest
 * speed to connect at (high, or full only); before the firmware starts its
 * USB device. */
void RawGadgetUsb_vConfigure(const char *pcDevice, const char *pcDriver, const char *pcController, bool bFullSpeed);
/* True while the firmware's device runs on the gadget (started and not
 * stopped). */
bool RawGadgetUsb_bRunning(void);
/* The cause when the gadget could not be started or stopped working; NULL
 * while it is well. */
const char *RawGadgetUsb_pcFault(void);
/* Waits up to the time for something from the kernel; true when there is. */
bool RawGadgetUsb_bWait(uint32_t uMicroseconds);
/* Serves what the kernel brought as USB interrupts. */
void RawGadgetUsb_vServe(void);

#endif
