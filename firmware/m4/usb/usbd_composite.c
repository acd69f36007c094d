#include "usb/usbd_composite.h"

#include <stdbool.h>
#include <stddef.h>
#include <string.h>

#include "system/error_handler.h"
#include "usb/usbd_classes.h"
#include "usb/usbd_vendor_requests.h"

#define USBD_COMPOSITE_HEADER 9u
#define USBD_COMPOSITE_NO_CLASS 0xFFu
#define USBD_COMPOSITE_ENDPOINTS 6u

/* In the device's descriptors (usbd_composite_desc.c). */
const uint8_t *USBD_COMPOSITE_puGetUserString(uint8_t uIndex, uint16_t *puLength);
const uint8_t *USBD_COMPOSITE_puGetDeviceQualifier(uint16_t *puLength);
const uint8_t *USBD_COMPOSITE_puGetConfigOther(uint16_t *puLength);

static const UsbdClass *const capsClasses[USBD_COMPOSITE_CLASSES] = {
    &USBD_MIDI, &USBD_CUSTOM_HID, &USBD_ODR, &USBD_DFU_RT, &USBD_CDC,
};

/* Owners by interface and endpoint number. */
static const uint8_t cauInterfaceClass[USBD_COMPOSITE_INTERFACES] = {0, 0, 1, 2, 3, 4, 4};
static const uint8_t cauInClass[USBD_COMPOSITE_ENDPOINTS] = {USBD_COMPOSITE_NO_CLASS, 0, 1, 2, 4, 4};
static const uint8_t cauOutClass[USBD_COMPOSITE_ENDPOINTS] = {USBD_COMPOSITE_NO_CLASS, 0, 1, 2, 2, 4};

static uint8_t USBD_COMPOSITE_CfgDescHS[USBD_COMPOSITE_CONFIG_MAX];
static uint16_t uCfgDescHSLength;

void USBD_COMPOSITE_vResetState(void) { uCfgDescHSLength = 0; }

static void vAssembleConfiguration(void) {
  static const uint8_t cauHeader[USBD_COMPOSITE_HEADER] = {
      0x09, 0x02, 0x00, 0x00, USBD_COMPOSITE_INTERFACES, 0x01, 0x00, 0x80, 0xF0,
  };
  memcpy(USBD_COMPOSITE_CfgDescHS, cauHeader, sizeof cauHeader);
  uint32_t uTotal = USBD_COMPOSITE_HEADER;
  for (uint32_t c = 0; c < USBD_COMPOSITE_CLASSES; c++) {
    uint16_t uLength = 0;
    const uint8_t *puBlock = capsClasses[c]->pfGetHSConfigDescriptor(&uLength);
    uint32_t uSkip = puBlock[0];
    if (uLength < uSkip || uTotal + (uLength - uSkip) > USBD_COMPOSITE_CONFIG_MAX) {
      break;
    }
    memcpy(&USBD_COMPOSITE_CfgDescHS[uTotal], puBlock + uSkip, uLength - uSkip);
    uTotal += uLength - uSkip;
    USBD_COMPOSITE_CfgDescHS[2] = (uint8_t)uTotal;
    USBD_COMPOSITE_CfgDescHS[3] = (uint8_t)(uTotal >> 8);
  }
  uCfgDescHSLength = (uint16_t)uTotal;
}

static const uint8_t *puGetHSConfigDescriptor(uint16_t *puLength) {
  *puLength = uCfgDescHSLength;
  return USBD_COMPOSITE_CfgDescHS;
}

static uint8_t eInit(uint8_t uConfiguration) {
  for (uint32_t c = 0; c < USBD_COMPOSITE_CLASSES; c++) {
    if (capsClasses[c]->pfInit != NULL) {
      (void)capsClasses[c]->pfInit(uConfiguration);
    }
  }
  return USBD_OK;
}

static uint8_t eDeInit(uint8_t uConfiguration) {
  for (uint32_t c = 0; c < USBD_COMPOSITE_CLASSES; c++) {
    if (capsClasses[c]->pfDeInit != NULL) {
      (void)capsClasses[c]->pfDeInit(uConfiguration);
    }
  }
  return USBD_OK;
}

static uint8_t eClassSetup(uint8_t uClass, const UsbdSetupRequest *psRequest) {
  if (uClass == USBD_COMPOSITE_NO_CLASS || capsClasses[uClass]->pfSetup == NULL) {
    return USBD_FAIL;
  }
  return capsClasses[uClass]->pfSetup(psRequest);
}

static uint8_t USBD_COMPOSITE_Setup(const UsbdSetupRequest *psRequest) {
  switch (psRequest->bmRequestType & USBD_REQ_RECIPIENT_MASK) {
    case USBD_REQ_RECIPIENT_DEVICE:
      return (psRequest->bmRequestType & USBD_REQ_TYPE_MASK) == USBD_REQ_TYPE_VENDOR
                 ? USBD_COMPOSITE_Device_Vendor_Request(psRequest)
                 : USBD_FAIL;
    case USBD_REQ_RECIPIENT_INTERFACE: {
      /* The Microsoft OS request names its interface in wValue. */
      uint8_t uInterface = (uint8_t)(psRequest->bRequest == USBD_COMPOSITE_uGetMSOSDescriptorVendorCode()
                                         ? psRequest->wValue
                                         : psRequest->wIndex);
      return uInterface < USBD_COMPOSITE_INTERFACES ? eClassSetup(cauInterfaceClass[uInterface], psRequest)
                                                    : USBD_FAIL;
    }
    case USBD_REQ_RECIPIENT_ENDPOINT: {
      uint8_t uEndpoint = (uint8_t)(psRequest->wIndex & 0x7Fu);
      if (uEndpoint >= USBD_COMPOSITE_ENDPOINTS) {
        return USBD_FAIL;
      }
      bool bIn = (psRequest->wIndex & PORT_USB_EP_IN) != 0u;
      return eClassSetup(bIn ? cauInClass[uEndpoint] : cauOutClass[uEndpoint], psRequest);
    }
    default:
      return USBD_FAIL;
  }
}

static uint8_t eDataIn(uint8_t uEndpoint) {
  uint8_t uClass = uEndpoint < USBD_COMPOSITE_ENDPOINTS ? cauInClass[uEndpoint] : USBD_COMPOSITE_NO_CLASS;
  if (uClass == USBD_COMPOSITE_NO_CLASS || capsClasses[uClass]->pfDataIn == NULL) {
    return USBD_OK;
  }
  return capsClasses[uClass]->pfDataIn(uEndpoint);
}

static uint8_t eDataOut(uint8_t uEndpoint) {
  uint8_t uClass = uEndpoint < USBD_COMPOSITE_ENDPOINTS ? cauOutClass[uEndpoint] : USBD_COMPOSITE_NO_CLASS;
  if (uClass == USBD_COMPOSITE_NO_CLASS || capsClasses[uClass]->pfDataOut == NULL) {
    return USBD_OK;
  }
  return capsClasses[uClass]->pfDataOut(uEndpoint);
}

/* Events of no endpoint go to every class in order until one answers. */
static uint8_t eEP0TxSent(void) {
  for (uint32_t c = 0; c < USBD_COMPOSITE_CLASSES; c++) {
    if (capsClasses[c]->pfEP0TxSent != NULL && capsClasses[c]->pfEP0TxSent() != USBD_OK) {
      return USBD_FAIL;
    }
  }
  return USBD_OK;
}

static uint8_t eEP0RxReady(void) {
  for (uint32_t c = 0; c < USBD_COMPOSITE_CLASSES; c++) {
    if (capsClasses[c]->pfEP0RxReady != NULL && capsClasses[c]->pfEP0RxReady() != USBD_OK) {
      return USBD_FAIL;
    }
  }
  return USBD_OK;
}

static void vEP0StatusSent(const UsbdSetupRequest *psRequest) {
  if ((psRequest->bmRequestType & USBD_REQ_RECIPIENT_MASK) == USBD_REQ_RECIPIENT_DEVICE &&
      (psRequest->bmRequestType & USBD_REQ_TYPE_MASK) == USBD_REQ_TYPE_VENDOR) {
    USBD_COMPOSITE_Device_Vendor_RequestEnded(psRequest);
  }
}

const UsbdClass USBD_COMPOSITE = {
    .pfInit = eInit,
    .pfDeInit = eDeInit,
    .pfSetup = USBD_COMPOSITE_Setup,
    .pfEP0TxSent = eEP0TxSent,
    .pfEP0RxReady = eEP0RxReady,
    .pfEP0StatusSent = vEP0StatusSent,
    .pfDataIn = eDataIn,
    .pfDataOut = eDataOut,
    .pfGetHSConfigDescriptor = puGetHSConfigDescriptor,
    .pfGetFSConfigDescriptor = USBD_COMPOSITE_puGetConfigOther,
    .pfGetOtherSpeedConfigDescriptor = USBD_COMPOSITE_puGetConfigOther,
    .pfGetDeviceQualifierDescriptor = USBD_COMPOSITE_puGetDeviceQualifier,
    .pfGetUserStringDescriptor = USBD_COMPOSITE_puGetUserString,
};

void MX_USB_DEVICE_Init(void) {
  if (USBD_eInit(&USBD_COMPOSITE_Descriptors) != USBD_OK || USBD_eRegisterClass(&USBD_COMPOSITE) != USBD_OK) {
    Error_Handler();
  }
  vAssembleConfiguration();
  if (USBD_eStart() != USBD_OK) {
    Error_Handler();
  }
}

void MX_USB_DEVICE_DeInit(void) { (void)USBD_eStop(); }

uint8_t MX_USB_DEVICE_uGetDeviceState(void) { return USBD_uGetDeviceState(); }
