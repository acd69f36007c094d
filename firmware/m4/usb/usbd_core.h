/*
 * The USB device core over the port's device controller: the device state,
 * endpoint 0's control transfers (SETUP, data and status stages), the
 * standard device requests and the descriptors. One class is registered
 * (the composite device); it gets every request the core does not answer
 * itself and every event of the other endpoints. Runs in the USB interrupt.
 */
#ifndef USBD_CORE_H
#define USBD_CORE_H

#include <stdint.h>

#include "port/port.h"

#define USBD_OK 0
#define USBD_BUSY 1
#define USBD_FAIL 3

/* Device states. */
#define USBD_STATE_DEFAULT 1u
#define USBD_STATE_ADDRESSED 2u
#define USBD_STATE_CONFIGURED 3u
#define USBD_STATE_SUSPENDED 4u

/* Endpoint 0 states. */
#define USBD_EP0_IDLE 0u
#define USBD_EP0_SETUP 1u
#define USBD_EP0_DATA_IN 2u
#define USBD_EP0_DATA_OUT 3u
#define USBD_EP0_STATUS_IN 4u
#define USBD_EP0_STATUS_OUT 5u
#define USBD_EP0_STALL 6u

/* Request type fields. */
#define USBD_REQ_TYPE_MASK 0x60u
#define USBD_REQ_TYPE_STANDARD 0x00u
#define USBD_REQ_TYPE_CLASS 0x20u
#define USBD_REQ_TYPE_VENDOR 0x40u
#define USBD_REQ_RECIPIENT_MASK 0x1Fu
#define USBD_REQ_RECIPIENT_DEVICE 0u
#define USBD_REQ_RECIPIENT_INTERFACE 1u
#define USBD_REQ_RECIPIENT_ENDPOINT 2u

/* Standard requests. */
#define USBD_REQ_GET_STATUS 0u
#define USBD_REQ_CLEAR_FEATURE 1u
#define USBD_REQ_SET_FEATURE 3u
#define USBD_REQ_SET_ADDRESS 5u
#define USBD_REQ_GET_DESCRIPTOR 6u
#define USBD_REQ_SET_DESCRIPTOR 7u
#define USBD_REQ_GET_CONFIGURATION 8u
#define USBD_REQ_SET_CONFIGURATION 9u
#define USBD_REQ_GET_INTERFACE 10u
#define USBD_REQ_SET_INTERFACE 11u

/* Descriptor types. */
#define USBD_DESC_DEVICE 1u
#define USBD_DESC_CONFIGURATION 2u
#define USBD_DESC_STRING 3u
#define USBD_DESC_DEVICE_QUALIFIER 6u
#define USBD_DESC_OTHER_SPEED_CONFIGURATION 7u

typedef struct {
  uint8_t bmRequestType;
  uint8_t bRequest;
  uint16_t wValue;
  uint16_t wIndex;
  uint16_t wLength;
} UsbdSetupRequest;

/* A class: a table of callbacks. Results are USBD_OK or USBD_FAIL; entries
 * may be NULL. */
typedef struct {
  uint8_t (*pfInit)(uint8_t uConfiguration);
  uint8_t (*pfDeInit)(uint8_t uConfiguration);
  uint8_t (*pfSetup)(const UsbdSetupRequest *psRequest);
  uint8_t (*pfEP0TxSent)(void);
  uint8_t (*pfEP0RxReady)(void);
  uint8_t (*pfDataIn)(uint8_t uEndpoint);
  uint8_t (*pfDataOut)(uint8_t uEndpoint);
  uint8_t (*pfSOF)(void);
  uint8_t (*pfIsoInIncomplete)(uint8_t uEndpoint);
  uint8_t (*pfIsoOutIncomplete)(uint8_t uEndpoint);
  const uint8_t *(*pfGetHSConfigDescriptor)(uint16_t *puLength);
  const uint8_t *(*pfGetFSConfigDescriptor)(uint16_t *puLength);
  const uint8_t *(*pfGetOtherSpeedConfigDescriptor)(uint16_t *puLength);
  const uint8_t *(*pfGetDeviceQualifierDescriptor)(uint16_t *puLength);
  const uint8_t *(*pfGetUserStringDescriptor)(uint8_t uIndex, uint16_t *puLength);
  /* The status stage of a request without data, or with data from the
   * host, has reached the host: the request has ended. */
  void (*pfEP0StatusSent)(const UsbdSetupRequest *psRequest);
} UsbdClass;

/* The device's own descriptors; a NULL result stalls the request. */
typedef struct {
  const uint8_t *(*pfDevice)(uint16_t *puLength);
  const uint8_t *(*pfLanguage)(uint16_t *puLength);
  const uint8_t *(*pfManufacturer)(uint16_t *puLength);
  const uint8_t *(*pfProduct)(uint16_t *puLength);
  const uint8_t *(*pfSerial)(uint16_t *puLength);
} UsbdDescriptors;

/* Stopped, no class: the state at power-up. */
void USBD_vResetState(void);
uint8_t USBD_eInit(const UsbdDescriptors *psDescriptors);
uint8_t USBD_eRegisterClass(const UsbdClass *psClass);
/* Shows the device to the host; USBD_eStop hides it (the class is
 * de-initialised when it was configured). */
uint8_t USBD_eStart(void);
uint8_t USBD_eStop(void);

uint8_t USBD_uGetDeviceState(void);
uint8_t USBD_uGetEP0State(void);
PortUsbSpeed USBD_eGetSpeed(void);

/* Endpoint 0's stages, for the class's setup callback. The data must stay
 * readable or writable until the stage ends. */
uint8_t USBD_eCtlSendData(const uint8_t *puData, uint16_t uLength);
uint8_t USBD_eCtlPrepareRx(uint8_t *puData, uint16_t uLength);
/* Stalls endpoint 0 until the next SETUP packet. */
void USBD_vCtlError(void);
/* The request being served on endpoint 0. */
const UsbdSetupRequest *USBD_psGetRequest(void);

/* The other endpoints, for the classes. */
uint8_t USBD_eOpenEndpoint(uint8_t uAddress, uint8_t uType, uint16_t uMaxPacket);
void USBD_vCloseEndpoint(uint8_t uAddress);
uint8_t USBD_eTransmit(uint8_t uAddress, const uint8_t *puData, uint32_t uLength);
uint8_t USBD_ePrepareReceive(uint8_t uAddress, uint8_t *puData, uint32_t uLength);
/* The bytes the last OUT transfer of the endpoint brought. */
uint32_t USBD_uGetRxDataSize(uint8_t uEndpoint);
void USBD_vStallEndpoint(uint8_t uAddress);

/* The controller flagged an IN time-out: for endpoint 0 the control
 * transfer is brought back into step; other endpoints are ignored. */
void HAL_PCD_DataInTimeoutCallback(uint8_t uEndpoint);

#endif
