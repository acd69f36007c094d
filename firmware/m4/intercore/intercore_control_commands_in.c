#include "intercore/intercore_control_commands_in.h"

#include <stddef.h>

#include "intercore/intercore_control_commands_out.h"
#include "intercore/intercore_hid.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "persistent/persistent_data.h"
#include "system/byte_order.h"
#include "system/trace_log.h"
#include "usb/usbd_composite_identity.h"
#include "usb/usbd_midi.h"

#define INTERCORE_CONTROL_PEDAL_CALIBRATION_LENGTH 6u
#define INTERCORE_CONTROL_STAGE_LENGTH 4u
/* The version text ("major.minor" in hexadecimal) is read from a bounded copy. */
#define INTERCORE_CONTROL_VERSION_TEXT_MAX 32u

static void vPartialPayloadNotSupported(uint32_t uCommand, const uint8_t *puData, uint32_t uLength) {
  (void)puData;
  (void)uLength;
  TraceLog_vWarn("Intercore control: Command 0x%lx with partial payload not supported.\n", (unsigned long)uCommand);
}

static void vTotalPayloadNotSupported(uint32_t uCommand, const uint8_t *puData, uint32_t uLength) {
  (void)puData;
  (void)uLength;
  TraceLog_vWarn("Intercore control: Command 0x%lx with payload not supported.\n", (unsigned long)uCommand);
}

static void vLogWrongLength(const char *pcHandler, uint32_t uExpected, uint32_t uLength) {
  TraceLog_vError("%s failed - expected length %ld, received %ld.\n", pcHandler, (long)uExpected, (long)uLength);
}

static void vSetPersistentDataInit(uint32_t uCommand) {
  (void)uCommand;
  PERSISTENT_DATA_vWriteSeqInit();
}

static void vSetPersistentDataPartial(uint32_t uCommand, const uint8_t *puData, uint32_t uLength) {
  (void)uCommand;
  PERSISTENT_DATA_vWriteSeq(puData, uLength);
}

static void vSetPersistentDataComplete(uint32_t uCommand, const uint8_t *puData, uint32_t uLength) {
  (void)uCommand;
  PERSISTENT_DATA_vWriteSeq(puData, uLength);
  PERSISTENT_DATA_vRefresh();
}

/* A piece shorter than the stage word is refused rather than read past. */
static void vRequestSelfTestReply(uint32_t uCommand, const uint8_t *puData, uint32_t uLength) {
  (void)uCommand;
  if (uLength < INTERCORE_CONTROL_STAGE_LENGTH) {
    vLogWrongLength("vRequestSelfTestReply", INTERCORE_CONTROL_STAGE_LENGTH, uLength);
    return;
  }
  (void)Intercore_Control_eSelfTestReply(ByteOrder_uGetU32(puData));
}

static void vSetPedalCalibration(uint32_t uCommand, const uint8_t *puData, uint32_t uLength) {
  (void)uCommand;
  if (uLength != INTERCORE_CONTROL_PEDAL_CALIBRATION_LENGTH) {
    vLogWrongLength("vSetPedalCalibration", INTERCORE_CONTROL_PEDAL_CALIBRATION_LENGTH, uLength);
    return;
  }
  uint32_t uInput = puData[0];
  (void)MIDI_Embedded_iSetControlCalibration(MIDI_EMBEDDED_CALIBRATE_MINIMUM, MIDI_EMBEDDED_CONTROL_PEDALS, uInput,
                                             ByteOrder_uGetU16(&puData[2]));
  (void)MIDI_Embedded_iSetControlCalibration(MIDI_EMBEDDED_CALIBRATE_MAXIMUM, MIDI_EMBEDDED_CONTROL_PEDALS, uInput,
                                             ByteOrder_uGetU16(&puData[4]));
}

static void vSetUSBVersion(uint32_t uCommand, const uint8_t *puData, uint32_t uLength) {
  (void)uCommand;
  char acText[INTERCORE_CONTROL_VERSION_TEXT_MAX];
  uint32_t uCopied = uLength < sizeof acText - 1u ? uLength : (uint32_t)sizeof acText - 1u;
  for (uint32_t i = 0; i < uCopied; i++) {
    acText[i] = (char)puData[i];
  }
  acText[uCopied] = '\0';
  if (USBD_COMPOSITE_iSetBCDDevice(acText, uCopied) != 0) {
    TraceLog_vError("Setting bcdDevice failed (%s).\n", acText);
  }
}

static void vRequestHIDInputReports(uint32_t uCommand) {
  (void)uCommand;
  if (Intercore_HID_iSendInputReports() != 0) {
    TraceLog_vError("%s: Send input reports failed.\n", "vRequestHIDInputReports");
  }
}

static void vEnableMIDI2(uint32_t uCommand, const uint8_t *puData, uint32_t uLength) {
  (void)uCommand;
  (void)uLength; /* a payload has at least one byte */
  USBD_MIDI_vSetOpMode(puData[0] != 0u ? USBD_MIDI_OP_MODE_MIDI2 : USBD_MIDI_OP_MODE_MIDI1);
}

static const IntercoreControlCommandIn asCommandInCallbacks[INTERCORE_CONTROL_IN_COUNT] = {
    [INTERCORE_CONTROL_IN_PERSISTENT_DATA] = {vSetPersistentDataInit, vSetPersistentDataPartial,
                                              vSetPersistentDataComplete},
    [INTERCORE_CONTROL_IN_SELF_TEST] = {NULL, vPartialPayloadNotSupported, vRequestSelfTestReply},
    [INTERCORE_CONTROL_IN_PEDAL_CALIBRATION] = {NULL, vPartialPayloadNotSupported, vSetPedalCalibration},
    [INTERCORE_CONTROL_IN_IGNORED] = {NULL, NULL, NULL},
    [INTERCORE_CONTROL_IN_USB_VERSION] = {NULL, vPartialPayloadNotSupported, vSetUSBVersion},
    [INTERCORE_CONTROL_IN_INPUT_REPORTS] = {vRequestHIDInputReports, vPartialPayloadNotSupported,
                                            vTotalPayloadNotSupported},
    [INTERCORE_CONTROL_IN_ENABLE_MIDI2] = {NULL, vPartialPayloadNotSupported, vEnableMIDI2},
};

const IntercoreControlCommandIn *Intercore_Control_psGetCommandIn(uint32_t uCommand) {
  return uCommand < INTERCORE_CONTROL_IN_COUNT ? &asCommandInCallbacks[uCommand] : NULL;
}
