/* LED driver access and the LED task's requests: pause, re-initialise, self
 * test, breathing, register access and what the LEDs show. */
#include <stddef.h>

#include "leds/leds_driver_arch.h"
#include "leds/leds_driver_frames.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_fsm.h"
#include "leds/leds_self_test.h"
#include "usb/usbd_vendor_handlers.h"

/* Reading requests fetch bytes from the driver, the self test or the frame buffer and stall if the
   source refuses; the others call the driver directly or leave a request with LEDs_FSM. Request
   0x83 asks for a self test, and 0x84 stalls until its result is readable. This byte is static so
   that it stays valid after eReadRegister returns; the next register read overwrites it. */
static uint8_t uRegisterValue;

/* Together with uRegisterOf this splits wIndex: 0x0215 is chip 2, register 0x15. */
static uint32_t uChipOf(const UsbdSetupRequest *psRequest) { return psRequest->wIndex >> 8; }

static uint8_t uRegisterOf(const UsbdSetupRequest *psRequest) { return (uint8_t)psRequest->wIndex; }

static uint8_t eReadRegister(const UsbdSetupRequest *psRequest) {
  /* The length is checked first, so a wrong one never touches the chip. */
  if (psRequest->wLength != 1u ||
      LEDs_DriverArch_iReadRegister(uChipOf(psRequest), uRegisterOf(psRequest), &uRegisterValue) != 0) {
    return USBD_FAIL;
  }
  return USBD_eCtlSendData(&uRegisterValue, 1u);
}

static uint8_t eSelfTestResult(const UsbdSetupRequest *psRequest) {
  const uint8_t *puResult = NULL;
  uint32_t uLength = 0;
  /* The call's return code is discarded, so this start value makes the check below fail if no
     state is written. */
  uint32_t uState = LEDS_SELF_TEST_STATE_RUNNING;
  (void)LEDs_SelfTest_iGetResult(&puResult, &uLength, &uState);
  if (uState != LEDS_SELF_TEST_STATE_READABLE) {
    return USBD_FAIL;
  }
  return USBD_Vendor_eSendClamped(puResult, uLength, psRequest->wLength);
}

static uint8_t eLayer(const UsbdSetupRequest *psRequest) {
  const LedsFrameEntry *psLayer = NULL;
  if (LEDs_FrameBuffer_eGetPtrFrame(psRequest->wIndex & 0xFFu, &psLayer) != 0) {
    return USBD_FAIL;
  }
  /* Entries go out in their memory layout, so changing LedsFrameEntry changes what the host
     receives. */
  return USBD_Vendor_eSendClamped((const uint8_t *)psLayer, LEDS_COUNT * sizeof(LedsFrameEntry), psRequest->wLength);
}

static uint8_t eDriverFrame(const UsbdSetupRequest *psRequest) {
  uint8_t *puFrame = NULL;
  uint32_t uLength = 0;
  /* All of wIndex is used here: 0x0102 asks for 258, where eLayer would take 2. */
  if (LEDs_DriverArch_iGetPtrFrame(psRequest->wIndex, &puFrame, &uLength) != 0) {
    return USBD_FAIL;
  }
  return USBD_Vendor_eSendClamped(puFrame, uLength, psRequest->wLength);
}

const VendorRequest USBD_Vendor_asLedRequestsIn[] = {
    {0x82, eReadRegister},
    {0x84, eSelfTestResult},
    {0x85, eLayer},
    {0x86, eDriverFrame},
};
const uint32_t USBD_Vendor_uLedRequestsInCount = sizeof USBD_Vendor_asLedRequestsIn / sizeof(VendorRequest);

static uint8_t ePauseResume(const UsbdSetupRequest *psRequest) {
  (void)psRequest;
  /* USBD_OK says only that the request was handed over, as no outcome comes back. */
  LEDs_FSM_vRequestPauseResume();
  return USBD_OK;
}

static uint8_t eReInit(const UsbdSetupRequest *psRequest) {
  (void)psRequest;
  LEDs_FSM_vRequestReInit();
  return USBD_OK;
}

static uint8_t eWriteRegister(const UsbdSetupRequest *psRequest) {
  return LEDs_DriverArch_iWriteRegister(uChipOf(psRequest), uRegisterOf(psRequest), (uint8_t)psRequest->wValue) == 0
             ? USBD_OK
             : USBD_FAIL;
}

static uint8_t eSelfTest(const UsbdSetupRequest *psRequest) {
  (void)psRequest;
  LEDs_FSM_vRequestSelfTest();
  return USBD_OK;
}

static uint8_t eToggleBreathing(const UsbdSetupRequest *psRequest) {
  (void)psRequest;
  /* Bypasses LEDs_FSM, so the driver call runs within the USB interrupt. */
  LEDs_DriverArch_vToggleBreathingModeAll();
  return USBD_OK;
}

const VendorRequest USBD_Vendor_asLedRequestsOut[] = {
    {0x80, ePauseResume}, {0x81, eReInit}, {0x82, eWriteRegister}, {0x83, eSelfTest}, {0x87, eToggleBreathing},
};
const uint32_t USBD_Vendor_uLedRequestsOutCount = sizeof USBD_Vendor_asLedRequestsOut / sizeof(VendorRequest);
