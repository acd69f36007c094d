/*
 * The keyboard's composite USB device: five classes (MIDI, HID, host data,
 * DFU runtime, serial console) behind one class table, its descriptors and
 * strings, and its start and stop.
 */
#ifndef USBD_COMPOSITE_H
#define USBD_COMPOSITE_H

#include <stdint.h>

#include "usb/usbd_core.h"

#define USBD_COMPOSITE_CLASSES 5u
#define USBD_COMPOSITE_INTERFACES 7u
#define USBD_COMPOSITE_CONFIG_MAX 359u
#define USBD_COMPOSITE_VENDOR_CODE 0xB0u
#define USBD_COMPOSITE_MS_COMPAT_ID_INDEX 4u

/* Builds the device and shows it to the host; a failure stops the
 * processor. Called when the main stage starts. */
void MX_USB_DEVICE_Init(void);
void MX_USB_DEVICE_DeInit(void);
/* The core's device state (3 = configured). */
uint8_t MX_USB_DEVICE_uGetDeviceState(void);

/* The vendor code of the Microsoft OS string (read from string 0xEE). */
uint8_t USBD_COMPOSITE_uGetMSOSDescriptorVendorCode(void);
/* The extended compat ID descriptor for index 4; NULL and length 0
 * otherwise. */
const uint8_t *USBD_COMPOSITE_GetMSOSDescriptor(uint16_t uIndex, uint16_t uValue, uint16_t *puLength);

/* The composite class table the core drives. */
extern const UsbdClass USBD_COMPOSITE;
/* The device's descriptor callbacks. */
extern const UsbdDescriptors USBD_COMPOSITE_Descriptors;

/* Stopped: the state at power-up. */
void USBD_COMPOSITE_vResetState(void);

#endif
