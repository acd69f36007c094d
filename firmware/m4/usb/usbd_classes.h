/* The five class drivers of the composite device, in class order. */
#ifndef USBD_CLASSES_H
#define USBD_CLASSES_H

#include "usb/usbd_core.h"

extern const UsbdClass USBD_MIDI;
extern const UsbdClass USBD_CUSTOM_HID;
extern const UsbdClass USBD_ODR;
extern const UsbdClass USBD_DFU_RT;
extern const UsbdClass USBD_CDC;

#endif
