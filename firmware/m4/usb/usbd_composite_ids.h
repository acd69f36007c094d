/* The USB identity of the model this firmware is built for. */
#ifndef USBD_COMPOSITE_IDS_H
#define USBD_COMPOSITE_IDS_H

#include "config/m4_model.h"

/* The maker's vendor id, shared by all models. */
#define USBD_COMPOSITE_VENDOR_ID 0x3A55u

#if defined(M4_MODEL_K49)
#define USBD_COMPOSITE_PRODUCT_ID 0x2100u
#elif defined(M4_MODEL_K61)
#define USBD_COMPOSITE_PRODUCT_ID 0x2110u
#elif defined(M4_MODEL_K88)
#define USBD_COMPOSITE_PRODUCT_ID 0x2120u
#elif defined(M4_MODEL_K32)
#define USBD_COMPOSITE_PRODUCT_ID 0x2410u
#endif

/* The device-interface GUID of the host-data interface, the maker's. */
#define USBD_ODR_INTERFACE_GUID "{5A3E7C21-94B8-4D6F-A1C2-3B7E9F0D4A65}"

#define USBD_COMPOSITE_PRODUCT "TAMSOR " M4_MODEL_NAME " MK3"

#endif
