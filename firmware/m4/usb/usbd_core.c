#include "usb/usbd_core.h"

#include <stdbool.h>
#include <stddef.h>
#include <string.h>

#include "system/trace_log.h"

#define USBD_ENDPOINTS 16u
#define USBD_CONFIGURATION_VALUE 1u
#define USBD_ADDRESS_MAX 127u
#define USBD_FEATURE_ENDPOINT_HALT 0u
#define USBD_FEATURE_REMOTE_WAKEUP 1u

static struct {
  const UsbdDescriptors *psDescriptors;
  const UsbdClass *psClass;
  bool bStarted;
  uint8_t uDeviceState;
  uint8_t uConfiguration;
  PortUsbSpeed eSpeed;
  uint8_t uEP0State;
  UsbdSetupRequest sRequest;
  /* Data IN stage: the packet in flight and what follows it. */
  const uint8_t *puInData;
  uint32_t uInRemaining; /* from the packet in flight to the end */
  uint32_t uInPacket;
  bool bInZeroLengthPacket; /* a short reply ends with one */
  /* Data OUT stage. */
  uint8_t *puOutData;
  uint32_t uOutRemaining;
  uint32_t auRxDataSize[USBD_ENDPOINTS];
  uint8_t auReply[2];
} sCore;

void USBD_vResetState(void) { memset(&sCore, 0, sizeof sCore); }

uint8_t USBD_eInit(const UsbdDescriptors *psDescriptors) {
  if (psDescriptors == NULL) {
    return USBD_FAIL;
  }
  sCore.psDescriptors = psDescriptors;
  sCore.psClass = NULL;
  sCore.uDeviceState = USBD_STATE_DEFAULT;
  return USBD_OK;
}

uint8_t USBD_eRegisterClass(const UsbdClass *psClass) {
  if (psClass == NULL || sCore.psDescriptors == NULL) {
    return USBD_FAIL;
  }
  sCore.psClass = psClass;
  return USBD_OK;
}

uint8_t USBD_uGetDeviceState(void) { return sCore.uDeviceState; }

uint8_t USBD_uGetEP0State(void) { return sCore.uEP0State; }

PortUsbSpeed USBD_eGetSpeed(void) { return sCore.eSpeed; }

const UsbdSetupRequest *USBD_psGetRequest(void) { return &sCore.sRequest; }

/* ---- endpoints ----------------------------------------------------------- */

uint8_t USBD_eOpenEndpoint(uint8_t uAddress, uint8_t uType, uint16_t uMaxPacket) {
  return Port_iUsbOpenEndpoint(uAddress, uType, uMaxPacket) == 0 ? USBD_OK : USBD_FAIL;
}

void USBD_vCloseEndpoint(uint8_t uAddress) { Port_vUsbCloseEndpoint(uAddress); }

uint8_t USBD_eTransmit(uint8_t uAddress, const uint8_t *puData, uint32_t uLength) {
  return Port_iUsbTransmit(uAddress, puData, uLength) == 0 ? USBD_OK : USBD_FAIL;
}

uint8_t USBD_ePrepareReceive(uint8_t uAddress, uint8_t *puData, uint32_t uLength) {
  return Port_iUsbReceive(uAddress, puData, uLength) == 0 ? USBD_OK : USBD_FAIL;
}

uint32_t USBD_uGetRxDataSize(uint8_t uEndpoint) { return sCore.auRxDataSize[uEndpoint & 0x0Fu]; }

void USBD_vStallEndpoint(uint8_t uAddress) { Port_vUsbStall(uAddress); }

/* ---- endpoint 0 stages --------------------------------------------------- */

static void vSendInPacket(void) {
  sCore.uInPacket = sCore.uInRemaining < PORT_USB_EP0_MAX_PACKET ? sCore.uInRemaining : PORT_USB_EP0_MAX_PACKET;
  (void)Port_iUsbTransmit(PORT_USB_EP_IN, sCore.puInData, sCore.uInPacket);
}

uint8_t USBD_eCtlSendData(const uint8_t *puData, uint16_t uLength) {
  sCore.uEP0State = USBD_EP0_DATA_IN;
  sCore.puInData = puData;
  sCore.uInRemaining = uLength;
  /* A reply shorter than asked that ends on a full packet needs a
   * zero-length packet to tell the host it ended. */
  sCore.bInZeroLengthPacket =
      uLength > 0u && uLength < sCore.sRequest.wLength && (uLength % PORT_USB_EP0_MAX_PACKET) == 0u;
  vSendInPacket();
  return USBD_OK;
}

static void vReceiveOutPacket(void) {
  uint32_t uPacket = sCore.uOutRemaining < PORT_USB_EP0_MAX_PACKET ? sCore.uOutRemaining : PORT_USB_EP0_MAX_PACKET;
  (void)Port_iUsbReceive(0u, sCore.puOutData, uPacket);
}

uint8_t USBD_eCtlPrepareRx(uint8_t *puData, uint16_t uLength) {
  sCore.uEP0State = USBD_EP0_DATA_OUT;
  sCore.puOutData = puData;
  sCore.uOutRemaining = uLength;
  vReceiveOutPacket();
  return USBD_OK;
}

static void vCtlSendStatus(void) {
  sCore.uEP0State = USBD_EP0_STATUS_IN;
  (void)Port_iUsbTransmit(PORT_USB_EP_IN, NULL, 0u);
}

static void vCtlReceiveStatus(void) {
  sCore.uEP0State = USBD_EP0_STATUS_OUT;
  (void)Port_iUsbReceive(0u, NULL, 0u);
}

void USBD_vCtlError(void) {
  sCore.uEP0State = USBD_EP0_STALL;
  Port_vUsbStall(PORT_USB_EP_IN);
  Port_vUsbStall(0u);
}

static bool bConfigured(void) { return sCore.uDeviceState == USBD_STATE_CONFIGURED; }

/* The data IN stage moves on after the packet in flight was taken. */
static void vDataInStage(void) {
  sCore.puInData += sCore.uInPacket;
  sCore.uInRemaining -= sCore.uInPacket;
  sCore.uInPacket = 0;
  if (sCore.uInRemaining > 0u) {
    vSendInPacket();
    return;
  }
  if (sCore.bInZeroLengthPacket) {
    sCore.bInZeroLengthPacket = false;
    (void)Port_iUsbTransmit(PORT_USB_EP_IN, NULL, 0u);
    return;
  }
  if (bConfigured() && sCore.psClass->pfEP0TxSent != NULL) {
    (void)sCore.psClass->pfEP0TxSent();
  }
  vCtlReceiveStatus();
}

/* ---- standard requests --------------------------------------------------- */

static const uint8_t *puGetStringDescriptor(uint8_t uIndex, uint16_t *puLength) {
  const UsbdDescriptors *psDescriptors = sCore.psDescriptors;
  switch (uIndex) {
    case 0:
      return psDescriptors->pfLanguage(puLength);
    case 1:
      return psDescriptors->pfManufacturer(puLength);
    case 2:
      return psDescriptors->pfProduct(puLength);
    case 3:
      return psDescriptors->pfSerial(puLength);
    default:
      return sCore.psClass->pfGetUserStringDescriptor != NULL
                 ? sCore.psClass->pfGetUserStringDescriptor(uIndex, puLength)
                 : NULL;
  }
}

static const uint8_t *puGetDescriptor(uint8_t uType, uint8_t uIndex, uint16_t *puLength) {
  const UsbdClass *psClass = sCore.psClass;
  switch (uType) {
    case USBD_DESC_DEVICE:
      return sCore.psDescriptors->pfDevice(puLength);
    case USBD_DESC_CONFIGURATION:
      return sCore.eSpeed == PORT_USB_SPEED_HIGH ? psClass->pfGetHSConfigDescriptor(puLength)
                                                 : psClass->pfGetFSConfigDescriptor(puLength);
    case USBD_DESC_STRING:
      return puGetStringDescriptor(uIndex, puLength);
    case USBD_DESC_DEVICE_QUALIFIER:
      return psClass->pfGetDeviceQualifierDescriptor(puLength);
    case USBD_DESC_OTHER_SPEED_CONFIGURATION:
      return psClass->pfGetOtherSpeedConfigDescriptor(puLength);
    default:
      return NULL;
  }
}

static void vGetDescriptor(const UsbdSetupRequest *psRequest) {
  uint16_t uLength = 0;
  const uint8_t *puDescriptor =
      puGetDescriptor((uint8_t)(psRequest->wValue >> 8), (uint8_t)psRequest->wValue, &uLength);
  if (puDescriptor == NULL) {
    USBD_vCtlError();
    return;
  }
  if (psRequest->wLength == 0u) {
    vCtlSendStatus();
    return;
  }
  (void)USBD_eCtlSendData(puDescriptor, uLength < psRequest->wLength ? uLength : psRequest->wLength);
}

static void vSetAddress(const UsbdSetupRequest *psRequest) {
  if (psRequest->wIndex != 0u || psRequest->wLength != 0u || psRequest->wValue > USBD_ADDRESS_MAX ||
      bConfigured()) {
    USBD_vCtlError();
    return;
  }
  uint8_t uAddress = (uint8_t)psRequest->wValue;
  Port_vUsbSetAddress(uAddress);
  sCore.uDeviceState = uAddress != 0u ? USBD_STATE_ADDRESSED : USBD_STATE_DEFAULT;
  vCtlSendStatus();
}

static void vDeInitClass(void) {
  if (sCore.uConfiguration != 0u && sCore.psClass->pfDeInit != NULL) {
    (void)sCore.psClass->pfDeInit(sCore.uConfiguration);
  }
  sCore.uConfiguration = 0;
}

static void vSetConfiguration(const UsbdSetupRequest *psRequest) {
  uint16_t uValue = psRequest->wValue;
  if (uValue > USBD_CONFIGURATION_VALUE || sCore.uDeviceState == USBD_STATE_DEFAULT) {
    USBD_vCtlError();
    return;
  }
  if (uValue == sCore.uConfiguration) {
    vCtlSendStatus();
    return;
  }
  vDeInitClass();
  sCore.uDeviceState = USBD_STATE_ADDRESSED;
  if (uValue != 0u) {
    if (sCore.psClass->pfInit != NULL && sCore.psClass->pfInit((uint8_t)uValue) != USBD_OK) {
      USBD_vCtlError();
      return;
    }
    sCore.uConfiguration = (uint8_t)uValue;
    sCore.uDeviceState = USBD_STATE_CONFIGURED;
  }
  vCtlSendStatus();
}

static void vStandardDeviceRequest(const UsbdSetupRequest *psRequest) {
  switch (psRequest->bRequest) {
    case USBD_REQ_GET_DESCRIPTOR:
      vGetDescriptor(psRequest);
      break;
    case USBD_REQ_SET_ADDRESS:
      vSetAddress(psRequest);
      break;
    case USBD_REQ_SET_CONFIGURATION:
      vSetConfiguration(psRequest);
      break;
    case USBD_REQ_GET_CONFIGURATION:
      if (psRequest->wLength != 1u) {
        USBD_vCtlError();
        break;
      }
      sCore.auReply[0] = sCore.uConfiguration;
      (void)USBD_eCtlSendData(sCore.auReply, 1u);
      break;
    case USBD_REQ_GET_STATUS:
      if (psRequest->wLength != 2u) {
        USBD_vCtlError();
        break;
      }
      /* Bus powered, no remote wake-up. */
      sCore.auReply[0] = 0;
      sCore.auReply[1] = 0;
      (void)USBD_eCtlSendData(sCore.auReply, 2u);
      break;
    case USBD_REQ_CLEAR_FEATURE:
      if (psRequest->wValue != USBD_FEATURE_REMOTE_WAKEUP) {
        USBD_vCtlError();
        break;
      }
      vCtlSendStatus();
      break;
    default:
      USBD_vCtlError();
      break;
  }
}

/* Halt of the configured endpoints; the class hears of a cleared halt so
 * that it can re-arm. */
static bool bStandardEndpointRequest(const UsbdSetupRequest *psRequest) {
  uint8_t uAddress = (uint8_t)psRequest->wIndex;
  switch (psRequest->bRequest) {
    case USBD_REQ_GET_STATUS:
      if ((uAddress & 0x0Fu) != 0u && !bConfigured()) {
        return false;
      }
      sCore.auReply[0] = 0;
      sCore.auReply[1] = 0;
      (void)USBD_eCtlSendData(sCore.auReply, psRequest->wLength < 2u ? psRequest->wLength : 2u);
      return true;
    case USBD_REQ_SET_FEATURE:
      if (psRequest->wValue != USBD_FEATURE_ENDPOINT_HALT || (uAddress & 0x0Fu) == 0u || !bConfigured()) {
        return false;
      }
      Port_vUsbStall(uAddress);
      vCtlSendStatus();
      return true;
    default:
      return false;
  }
}

static uint8_t eClassSetup(const UsbdSetupRequest *psRequest) {
  return sCore.psClass->pfSetup != NULL ? sCore.psClass->pfSetup(psRequest) : USBD_FAIL;
}

static void vDispatchSetup(const UsbdSetupRequest *psRequest) {
  bool bStandard = (psRequest->bmRequestType & USBD_REQ_TYPE_MASK) == USBD_REQ_TYPE_STANDARD;
  uint8_t uResult = USBD_OK;
  switch (psRequest->bmRequestType & USBD_REQ_RECIPIENT_MASK) {
    case USBD_REQ_RECIPIENT_DEVICE:
      if (bStandard) {
        vStandardDeviceRequest(psRequest);
        return;
      }
      uResult = eClassSetup(psRequest);
      break;
    case USBD_REQ_RECIPIENT_INTERFACE:
      uResult = bConfigured() ? eClassSetup(psRequest) : USBD_FAIL;
      break;
    case USBD_REQ_RECIPIENT_ENDPOINT:
      if (bStandard && bStandardEndpointRequest(psRequest)) {
        return;
      }
      if (bStandard && psRequest->bRequest == USBD_REQ_CLEAR_FEATURE) {
        if (!bConfigured() || psRequest->wValue != USBD_FEATURE_ENDPOINT_HALT) {
          uResult = USBD_FAIL;
          break;
        }
        Port_vUsbClearStall((uint8_t)psRequest->wIndex);
      }
      uResult = eClassSetup(psRequest);
      break;
    default:
      uResult = USBD_FAIL;
      break;
  }
  if (uResult != USBD_OK) {
    USBD_vCtlError();
  } else if (sCore.uEP0State == USBD_EP0_SETUP) {
    /* The class took a request without data, or left its data stage out. */
    if (psRequest->wLength == 0u) {
      vCtlSendStatus();
    } else {
      USBD_vCtlError();
    }
  }
}

/* ---- controller events --------------------------------------------------- */

static void vReset(PortUsbSpeed eSpeed) {
  vDeInitClass();
  sCore.eSpeed = eSpeed;
  sCore.uDeviceState = USBD_STATE_DEFAULT;
  sCore.uEP0State = USBD_EP0_IDLE;
  (void)Port_iUsbOpenEndpoint(0u, PORT_USB_EP_TYPE_CONTROL, PORT_USB_EP0_MAX_PACKET);
  (void)Port_iUsbOpenEndpoint(PORT_USB_EP_IN, PORT_USB_EP_TYPE_CONTROL, PORT_USB_EP0_MAX_PACKET);
}

static void vSetup(const uint8_t *puSetup) {
  UsbdSetupRequest *psRequest = &sCore.sRequest;
  psRequest->bmRequestType = puSetup[0];
  psRequest->bRequest = puSetup[1];
  psRequest->wValue = (uint16_t)(puSetup[2] | (puSetup[3] << 8));
  psRequest->wIndex = (uint16_t)(puSetup[4] | (puSetup[5] << 8));
  psRequest->wLength = (uint16_t)(puSetup[6] | (puSetup[7] << 8));
  sCore.uEP0State = USBD_EP0_SETUP;
  if (sCore.psClass == NULL) {
    USBD_vCtlError();
    return;
  }
  vDispatchSetup(psRequest);
}

static void vDataOut(uint8_t uEndpoint, uint32_t uLength) {
  uEndpoint &= 0x0Fu;
  sCore.auRxDataSize[uEndpoint] = uLength;
  if (uEndpoint != 0u) {
    if (bConfigured() && sCore.psClass->pfDataOut != NULL) {
      (void)sCore.psClass->pfDataOut(uEndpoint);
    }
    return;
  }
  if (sCore.uEP0State == USBD_EP0_STATUS_OUT) {
    sCore.uEP0State = USBD_EP0_IDLE;
    return;
  }
  if (sCore.uEP0State != USBD_EP0_DATA_OUT) {
    return;
  }
  uint32_t uTaken = uLength < sCore.uOutRemaining ? uLength : sCore.uOutRemaining;
  sCore.puOutData += uTaken;
  sCore.uOutRemaining -= uTaken;
  if (sCore.uOutRemaining > 0u && uLength == PORT_USB_EP0_MAX_PACKET) {
    vReceiveOutPacket();
    return;
  }
  if (bConfigured() && sCore.psClass->pfEP0RxReady != NULL) {
    (void)sCore.psClass->pfEP0RxReady();
  }
  vCtlSendStatus();
}

static void vDataIn(uint8_t uEndpoint) {
  uEndpoint &= 0x0Fu;
  if (uEndpoint != 0u) {
    if (bConfigured() && sCore.psClass->pfDataIn != NULL) {
      (void)sCore.psClass->pfDataIn(uEndpoint);
    }
    return;
  }
  if (sCore.uEP0State == USBD_EP0_DATA_IN) {
    vDataInStage();
  } else if (sCore.uEP0State == USBD_EP0_STATUS_IN) {
    sCore.uEP0State = USBD_EP0_IDLE;
    if (sCore.psClass->pfEP0StatusSent != NULL) {
      sCore.psClass->pfEP0StatusSent(&sCore.sRequest);
    }
  }
}

void HAL_PCD_DataInTimeoutCallback(uint8_t uEndpoint) {
  if ((uEndpoint & 0x0Fu) != 0u) {
    return;
  }
  switch (sCore.uEP0State) {
    case USBD_EP0_DATA_IN:
      if (sCore.uInRemaining < PORT_USB_EP0_MAX_PACKET) {
        TraceLog_vError("%s: Timeout at end of data IN stage.\n", "HAL_PCD_DataInTimeoutCallback");
        vDataInStage();
      } else {
        TraceLog_vError("%s: Timeout during data IN stage.\n", "HAL_PCD_DataInTimeoutCallback");
      }
      break;
    case USBD_EP0_STATUS_IN:
      sCore.uEP0State = USBD_EP0_IDLE;
      Port_vUsbFlush(PORT_USB_EP_IN);
      break;
    default:
      TraceLog_vError("%s: Unhandled IN timeout. EP0 status: %ld.\n", "HAL_PCD_DataInTimeoutCallback",
                      (long)sCore.uEP0State);
      break;
  }
}

static void vDisconnect(void) {
  vDeInitClass();
  sCore.uDeviceState = USBD_STATE_DEFAULT;
  sCore.uEP0State = USBD_EP0_IDLE;
}

static const PortUsbCallbacks csCallbacks = {
    .pfReset = vReset,
    .pfSetup = vSetup,
    .pfDataOut = vDataOut,
    .pfDataIn = vDataIn,
    .pfInTimeout = HAL_PCD_DataInTimeoutCallback,
    .pfDisconnect = vDisconnect,
};

uint8_t USBD_eStart(void) {
  if (sCore.psClass == NULL) {
    return USBD_FAIL;
  }
  if (Port_iUsbStart(&csCallbacks) != 0) {
    return USBD_FAIL;
  }
  sCore.bStarted = true;
  return USBD_OK;
}

uint8_t USBD_eStop(void) {
  if (sCore.bStarted) {
    vDeInitClass();
    Port_vUsbStop();
    sCore.bStarted = false;
    sCore.uDeviceState = USBD_STATE_DEFAULT;
  }
  return USBD_OK;
}
