/* The custom HID class driver (interface 2): its descriptors. */
#include "hid/hid_report_descriptor.h"
#include "usb/usbd_classes.h"

static const uint8_t cauConfigBlock[41] = {
    0x09, 0x02, 41,   0x00, 0x01, 0x01, 0x00, 0x80, 0xF0, /* the class's own header */
    0x09, 0x04, 0x02, 0x00, 0x02, 0x03, 0x00, 0x00, 0x08, /* interface 2, HID */
    0x09, 0x21, 0x11, 0x01, 0x00, 0x01, 0x22,             /* HID 1.11, one report descriptor */
    HID_REPORT_DESCRIPTOR_LENGTH & 0xFFu, HID_REPORT_DESCRIPTOR_LENGTH >> 8,
    0x07, 0x05, 0x82, 0x03, 0x40, 0x00, 0x01, /* interrupt IN 0x82 */
    0x07, 0x05, 0x02, 0x03, 0x40, 0x00, 0x01, /* interrupt OUT 0x02 */
};

static const uint8_t *puGetConfigBlock(uint16_t *puLength) {
  *puLength = sizeof cauConfigBlock;
  return cauConfigBlock;
}

const UsbdClass USBD_CUSTOM_HID = {
    .pfGetHSConfigDescriptor = puGetConfigBlock,
};
