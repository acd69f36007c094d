/*
 * The coprocessor firmware on its host simulator, fed what arrives from
 * outside. It starts up to the handshake stage with Linux's end of all six
 * rpmsg channels open (all but the shared-buffer channel, whose first message
 * is already a record); the input's first byte chooses whether the handshake
 * then completes (Linux sends a persistent-data image and the USB version, the
 * main stage starts the USB device, the host configures it and counts as
 * connected) or the host configures the device started by hand during the
 * handshake. The rest is a list of steps, each an opcode byte and its
 * operands:
 *   rpmsg message to a channel (control frames, HID reports, UMP words, the
 *   console, the host-data streams), a write split as rpmsg_write splits it,
 *   a USB control transfer (class and vendor requests, HID SET_REPORT),
 *   an OUT transfer to an endpoint, an IN transfer taken by the host,
 *   bytes on the DIN MIDI input, and virtual time passing.
 * A DFU detach is sent only once the main stage runs: the firmware shows
 * the device from that stage on, and a detach reaching its main machine any
 * earlier stops it, as it must (the device started by hand during the
 * handshake is the harness's own, no state the firmware can be in).
 * The firmware stopping (its error handler) and every sanitizer report are
 * findings. Both starts are simulated once, and each input runs from a copy
 * of the started firmware's state (a start took nearly all of an input's
 * time, and it is the same for every input).
 */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "firmware_snapshot.h"
#include "main/main_fsm.h"
#include "main/main_startup.h"
#include "odr/intercore_odr_pipes.h"
#include "openamp/rpmsg_virtio_sim.h"
#include "persistent/persistent_data.h"
#include "sim/sim.h"
#include "sim/sim_usb.h"
#include "system/byte_order.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_core.h"

enum {
  CHANNEL_FIRST = 1024, /* rpmsg-vq-odr; then sdb, ctrl, hid, midi, tty */
  CHANNEL_SHARED_BUFFERS = 1025, /* its messages are whole records from the first */
  CHANNEL_CONTROL = 1026,
  CHANNEL_COUNT = 6,
  LINUX_ADDRESS_OFFSET = 0x1000,
  CONTROL_DATA_MAX = 4096,
};

typedef enum {
  STEP_RPMSG_SEND,
  STEP_RPMSG_WRITE,
  STEP_USB_CONTROL,
  STEP_USB_OUT,
  STEP_USB_IN,
  STEP_DIN,
  STEP_RUN,
  STEP_COUNT
} Step;

typedef struct {
  const uint8_t *puData;
  size_t uLeft;
} Input;

static uint8_t uTake(Input *psInput) {
  if (psInput->uLeft == 0u) {
    return 0u;
  }
  psInput->uLeft--;
  return *psInput->puData++;
}

static uint16_t uTake16(Input *psInput) {
  const uint16_t uLow = uTake(psInput);
  return (uint16_t)(uLow | (uint16_t)uTake(psInput) << 8);
}

/* Up to uLength bytes of the input, fewer at its end. */
static const uint8_t *puTakeBytes(Input *psInput, uint32_t *puLength) {
  const uint8_t *puBytes = psInput->puData;
  if (*puLength > psInput->uLeft) {
    *puLength = (uint32_t)psInput->uLeft;
  }
  psInput->puData += *puLength;
  psInput->uLeft -= *puLength;
  return puBytes;
}

static void vRunFor(uint64_t uMicroseconds) { Sim_vRunUntil(Sim_uGetNowUs() + uMicroseconds); }

static void vLinuxSend(uint32_t uChannel, const uint8_t *puBytes, uint32_t uLength) {
  (void)SimRpmsg_uLinuxWrite(uChannel + LINUX_ADDRESS_OFFSET, uChannel, puBytes, uLength);
}

/* A control frame: its length (header included), the command, the payload. */
static void vSendControlFrame(uint32_t uCommand, const uint8_t *puPayload, uint32_t uLength) {
  static uint8_t auFrame[8u + PERSISTENT_DATA_SIZE];
  ByteOrder_vPutU32(&auFrame[0], 8u + uLength);
  ByteOrder_vPutU32(&auFrame[4], uCommand);
  memcpy(&auFrame[8], puPayload, uLength);
  vLinuxSend(CHANNEL_CONTROL, auFrame, 8u + uLength);
}

/* Linux's handshake: a valid persistent-data image and the USB version. */
static void vCompleteHandshake(void) {
  static const uint8_t cauUsbVersion[] = {'1', '.', '0', '2', 0u};
  uint8_t auImage[PERSISTENT_DATA_SIZE];
  memset(auImage, 0xFF, sizeof auImage);
  ByteOrder_vPutU32(&auImage[PERSISTENT_DATA_OFFSET_VERSION], PERSISTENT_DATA_VERSION);
  ByteOrder_vPutU32(&auImage[PERSISTENT_DATA_OFFSET_SERIAL_SEED], 0x12345678u);
  ByteOrder_vPutU32(&auImage[PERSISTENT_DATA_OFFSET_CHECK_CODE], PERSISTENT_DATA_CHECK_CODE);
  vSendControlFrame(0u, auImage, sizeof auImage);
  vRunFor(2000u);
  vSendControlFrame(4u, cauUsbVersion, sizeof cauUsbVersion);
  for (uint32_t i = 0; i < 20u && eStateMainFSM != MAIN_STATE_MAIN; ++i) {
    vRunFor(1000u);
  }
}

static bool bStart(bool bHandshake) {
  static const uint8_t cauOpen[2] = {0u, 0u};
  Sim_vPowerOn();
  Sim_vScheduleIpcc(1u, MAIN_IPCC_CHANNEL_ATTACH);
  if (!Sim_bBoot()) {
    return false;
  }
  for (uint32_t i = 0; i < 20u && eStateMainFSM != MAIN_STATE_HANDSHAKE; ++i) {
    vRunFor(50000u);
  }
  for (uint32_t uChannel = CHANNEL_FIRST; uChannel < CHANNEL_FIRST + CHANNEL_COUNT; ++uChannel) {
    if (uChannel != CHANNEL_SHARED_BUFFERS) {
      vLinuxSend(uChannel, cauOpen, sizeof cauOpen);
    }
  }
  vRunFor(1000u);
  if (bHandshake) {
    vCompleteHandshake();
  }
  if (!SimUsb_bDeviceConnected() && !Sim_bRunGuarded(MX_USB_DEVICE_Init)) {
    return false;
  }
  const SimUsbSetup sAddress = {0x00u, 5u, 7u, 0u, 0u};
  const SimUsbSetup sConfiguration = {0x00u, 9u, 1u, 0u, 0u};
  uint32_t uMoved = 0;
  (void)SimUsb_eAttach(PORT_USB_SPEED_HIGH);
  (void)SimUsb_eControl(&sAddress, NULL, &uMoved);
  (void)SimUsb_eControl(&sConfiguration, NULL, &uMoved);
  if (bHandshake) {
    /* What the main stage tells the host-data pipes once the configuration
     * has held for 50 of its ticks (2.5 s, too long to wait for each input). */
    ODR_vNotifyHostConnection(true);
    vRunFor(1000u);
  }
  return !Sim_bHalted();
}

static void vRpmsg(Input *psInput, bool bWrite) {
  const uint32_t uChannel = CHANNEL_FIRST + uTake(psInput) % CHANNEL_COUNT;
  uint32_t uLength = bWrite ? uTake16(psInput) : uTake(psInput) | (uint32_t)(uTake(psInput) & 1u) << 8;
  const uint8_t *puBytes = puTakeBytes(psInput, &uLength);
  if (bWrite) {
    (void)SimRpmsg_uLinuxWrite(uChannel + LINUX_ADDRESS_OFFSET, uChannel, puBytes, uLength);
  } else {
    (void)SimRpmsg_bLinuxSend(uChannel + LINUX_ADDRESS_OFFSET, uChannel, puBytes, uLength);
  }
}

enum { DFU_INTERFACE = 4u, DFU_REQUEST_DETACH = 0u };

static bool bIsDfuDetach(const SimUsbSetup *psSetup) {
  return (psSetup->bmRequestType & USBD_REQ_TYPE_MASK) == USBD_REQ_TYPE_CLASS &&
         (psSetup->bmRequestType & USBD_REQ_RECIPIENT_MASK) == USBD_REQ_RECIPIENT_INTERFACE &&
         (psSetup->wIndex & 0xFFu) == DFU_INTERFACE && psSetup->bRequest == DFU_REQUEST_DETACH;
}

static void vUsbControl(Input *psInput) {
  static uint8_t auData[CONTROL_DATA_MAX];
  SimUsbSetup sSetup;
  sSetup.bmRequestType = uTake(psInput);
  sSetup.bRequest = uTake(psInput);
  sSetup.wValue = uTake16(psInput);
  sSetup.wIndex = uTake16(psInput);
  sSetup.wLength = (uint16_t)(uTake16(psInput) % (CONTROL_DATA_MAX + 1u));
  uint32_t uLength = sSetup.wLength;
  if ((sSetup.bmRequestType & 0x80u) == 0u) {
    const uint8_t *puBytes = puTakeBytes(psInput, &uLength);
    for (uint32_t i = 0; i < sSetup.wLength; ++i) {
      auData[i] = i < uLength ? puBytes[i] : 0u;
    }
  }
  if (bIsDfuDetach(&sSetup) && eStateMainFSM != MAIN_STATE_MAIN) {
    return;
  }
  (void)SimUsb_eControl(&sSetup, auData, &uLength);
}

static void vUsbOut(Input *psInput) {
  const uint8_t uEndpoint = uTake(psInput) & 0x0Fu;
  uint32_t uLength = uTake16(psInput) % 1025u;
  const uint8_t *puBytes = puTakeBytes(psInput, &uLength);
  (void)SimUsb_eOut(uEndpoint, puBytes, uLength);
}

static void vUsbIn(Input *psInput) {
  static uint8_t auData[CONTROL_DATA_MAX];
  uint32_t uLength = 0;
  (void)SimUsb_eIn(uTake(psInput) & 0x0Fu, auData, sizeof auData, &uLength);
}

/* Bytes at the DIN input's pace (320 us a byte). */
static void vDin(Input *psInput) {
  uint32_t uLength = uTake(psInput) % 33u;
  const uint8_t *puBytes = puTakeBytes(psInput, &uLength);
  const uint64_t uNow = Sim_uGetNowUs();
  for (uint32_t i = 0; i < uLength; ++i) {
    Sim_vDinReceive(uNow + 320u * (i + 1u), puBytes[i]);
  }
  vRunFor(320u * (uLength + 1u));
}

/* The started firmware, without and with the handshake. */
static FirmwareSnapshot *apsStarted[2];

int LLVMFuzzerInitialize(int *piArgc, char ***pppcArgv) {
  (void)piArgc;
  (void)pppcArgv;
  for (uint32_t uHandshake = 0; uHandshake < 2u; uHandshake++) {
    if (!bStart(uHandshake != 0u) || (apsStarted[uHandshake] = FirmwareSnapshot_psTake()) == NULL) {
      abort();
    }
  }
  return 0;
}

int LLVMFuzzerTestOneInput(const uint8_t *puData, size_t uSize) {
  if (uSize == 0u) {
    return 0;
  }
  FirmwareSnapshot_vRestore(apsStarted[puData[0] & 1u]);
  Input sInput = {puData + 1, uSize - 1u};
  while (sInput.uLeft > 0u && !Sim_bHalted()) {
    switch ((Step)(uTake(&sInput) % STEP_COUNT)) {
      case STEP_RPMSG_SEND:
        vRpmsg(&sInput, false);
        break;
      case STEP_RPMSG_WRITE:
        vRpmsg(&sInput, true);
        break;
      case STEP_USB_CONTROL:
        vUsbControl(&sInput);
        break;
      case STEP_USB_OUT:
        vUsbOut(&sInput);
        break;
      case STEP_USB_IN:
        vUsbIn(&sInput);
        break;
      case STEP_DIN:
        vDin(&sInput);
        break;
      case STEP_RUN:
        vRunFor(100u * (1u + uTake(&sInput)));
        break;
      case STEP_COUNT:
        break;
    }
    vRunFor(200u);
  }
  vRunFor(5000u);
  if (Sim_bHalted()) {
    abort();
  }
  return 0;
}
