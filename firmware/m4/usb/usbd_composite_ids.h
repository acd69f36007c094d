/* The USB identity of the model this firmware is built for. */
#ifndef USBD_COMPOSITE_IDS_H
#define USBD_COMPOSITE_IDS_H

#include "config/m4_model.h"

/* The maker's vendor id, shared by all models: a build setting. */
#define USBD_COMPOSITE_VENDOR_ID M4_USB_VENDOR_ID

#if defined(M4_MODEL_K49)
#define USBD_COMPOSITE_PRODUCT_ID 0x2100u
#elif defined(M4_MODEL_K61)
#define USBD_COMPOSITE_PRODUCT_ID 0x2110u
#elif defined(M4_MODEL_K88)
#define USBD_COMPOSITE_PRODUCT_ID 0x2120u
#elif defined(M4_MODEL_K32)
#define USBD_COMPOSITE_PRODUCT_ID 0x2410u
#endif

/* The device-interface GUID of the host-data interface: a build setting,
 * the one the tools look for. */
#define USBD_ODR_INTERFACE_GUID M4_HOST_DATA_INTERFACE_GUID

#define USBD_COMPOSITE_PRODUCT "TAMSOR " M4_MODEL_NAME " MK3"

#endif
