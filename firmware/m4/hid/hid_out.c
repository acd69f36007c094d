/*
 * Takes output reports and passes each, by its id, to the module that acts on it.
 * HID_Out_iReportRxCallback is the entry point; it handles LED and brightness reports itself and
 * sends configuration and command reports on to their own dispatchers. Lengths are checked before
 * the bytes behind them are read, or passed on with the report. The result and the acknowledgement
 * must agree: zero goes with one acknowledgement, non-zero with none.
 */
#include "hid/hid_out.h"

#include "config/m4_model.h"
#include "intercore/intercore_control_commands_out.h"
#include "keybed/keybed_polyat_settings.h"
#include "leds/leds_globals.h"
#include "leds/leds_hid_interface.h"
#include "midi_embedded/midi_embedded_calibration_capture.h"
#include "midi_embedded/midi_embedded_interface.h"
#include "routing/routing.h"
#include "routing/routing_indicators.h"
#include "system/byte_order.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_main_copro_config.h"
#else
#include "erp/erp_copro_config.h"
#include "keybed/keybed_copro_config.h"
#include "touchstrip/touchstrip_copro_config.h"
#endif

#define HID_REPORT_ID_LEDS_FIRST 0x80u
#define HID_REPORT_ID_LEDS_LAST 0x83u
#define HID_REPORT_ID_ASSIGNMENT_FIRST 0xA1u
#define HID_REPORT_ID_ASSIGNMENT_LAST 0xA4u
#define HID_REPORT_ID_PAGE_SELECT 0xAFu

/* Classes of the set-config-item sub-command (byte 3). */
#define HID_CONFIG_CLASS_PEDAL 3u
#define HID_CONFIG_CLASS_KEYBOARD 4u

/* Keyboard items of class 4. */
#define HID_KEYBOARD_ITEM_AT_MODE_LAST 0x0Fu
#define HID_KEYBOARD_ITEM_AT_CURVE 0x20u
#define HID_KEYBOARD_ITEM_AT_GAIN 0x30u
#define HID_KEYBOARD_ITEM_AT_THRESHOLD 0x40u
#define HID_KEYBOARD_ITEM_AT_DEAD_TIME 0x50u
#define HID_KEYBOARD_ITEM_AT_SCAN_PERIOD 0x60u

/* For modules that answer at once with a result: any non-zero value, negative ones included, goes
   back unacknowledged, so the source knows it still has to release the report. */
static int32_t iAcknowledgeWhenTaken(int32_t iResult, HidAcknowledge pfAcknowledge) {
  if (iResult == 0) {
    pfAcknowledge(0);
  }
  return iResult;
}

/* Reads the id without checking for an empty report, so uLength must be at least 1;
   HID_Out_iReportRxCallback has made sure of that. */
int32_t HID_Out_iConfigRxCallback(const uint8_t *puReport, uint32_t uLength, HidAcknowledge pfAcknowledge) {
  uint32_t uId = puReport[0];
  if (uId == HID_REPORT_ID_OPERATING_MODES) {
    if (uLength < HID_REPORT_LENGTH_OPERATING_MODES) {
      return HID_RESULT_REFUSED;
    }
    return iAcknowledgeWhenTaken((int32_t)ROUTING_eUpdateOperatingModes(puReport), pfAcknowledge);
  }
  if ((uId >= HID_REPORT_ID_ASSIGNMENT_FIRST && uId <= HID_REPORT_ID_ASSIGNMENT_LAST) ||
      uId == HID_REPORT_ID_PAGE_SELECT) {
    return iAcknowledgeWhenTaken(HID_Out_iMIDIAssignmentRxCallback(puReport, uLength), pfAcknowledge);
  }
  return HID_RESULT_REFUSED;
}

#if defined(M4_MODEL_K32)
static int32_t iSetPedalSetting(uint32_t uInput, uint8_t uValue) {
  return K32_Main_Copro_Config_iSetConfigPedalSingle(uInput, uValue);
}

static int32_t iSetAftertouchTiming(uint32_t uItem, uint8_t uValue) {
  /* Anything but the dead time item is taken as the scan period, so callers must pass one of these
     two; iSetKeyboardItem filters for them. */
  return K32_Main_Copro_Config_eSetItem(
      uItem == HID_KEYBOARD_ITEM_AT_DEAD_TIME ? K32_MAIN_COPRO_ITEM_DEAD_TIME : K32_MAIN_COPRO_ITEM_SCAN_PERIOD, uValue);
}
#else
static int32_t iSetPedalSetting(uint32_t uInput, uint8_t uValue) {
  return ERP_Copro_Config_iSetConfigPedalSingle(uInput, uValue);
}

/* Has the same precondition as the K32 variant, but the value goes to the keybed coprocessor
   instead of the main one. */
static int32_t iSetAftertouchTiming(uint32_t uItem, uint8_t uValue) {
  return Keybed_Copro_Config_eSetItem(
      uItem == HID_KEYBOARD_ITEM_AT_DEAD_TIME ? KEYBED_COPRO_ITEM_DEAD_TIME : KEYBED_COPRO_ITEM_SCAN_PERIOD, uValue);
}
#endif

static int32_t iSetKeyboardItem(uint32_t uItem, uint8_t uValue) {
  if (uItem <= HID_KEYBOARD_ITEM_AT_MODE_LAST) {
    return Keybed_iConfigPolyATRxCallback(uItem, uValue);
  }
  /* Item 0x31 becomes 0x30 and selects the gain, and its bit 0 then picks the black keys. */
  switch (uItem & ~1u) { /* bit 0 of the aftertouch items: white 0, black 1 */
    case HID_KEYBOARD_ITEM_AT_CURVE:
      return Keybed_PolyAT_eSetBehaviour(uItem & 1u, uValue);
    case HID_KEYBOARD_ITEM_AT_GAIN:
      return Keybed_PolyAT_eSetGain(uItem & 1u, uValue);
    case HID_KEYBOARD_ITEM_AT_THRESHOLD:
      return Keybed_PolyAT_eSetThreshold(uItem & 1u, uValue);
    default:
      break;
  }
  /* Compared with the whole item number, because these two have no white and black variants: 0x51
     is refused, although the mask above would turn it into 0x50. */
  if (uItem == HID_KEYBOARD_ITEM_AT_DEAD_TIME || uItem == HID_KEYBOARD_ITEM_AT_SCAN_PERIOD) {
    return iSetAftertouchTiming(uItem, uValue);
  }
  return HID_RESULT_REFUSED;
}

/* Byte 2 is the item or pedal input, byte 3 the class and byte 4 the value. Bytes 1, 3 and 50 from
   byte 2 on thus set pedal input 1 to 50. */
static int32_t iSetConfigItem(const uint8_t *puReport) {
  switch (puReport[3]) {
    case HID_CONFIG_CLASS_PEDAL:
      /* An input above 3 gives -1 from the coprocessor's setter in non-K32 builds, which leaves
         the report refused. */
      return iSetPedalSetting(puReport[2], puReport[4]);
    case HID_CONFIG_CLASS_KEYBOARD:
      return iSetKeyboardItem(puReport[2], puReport[4]);
    default:
      return HID_RESULT_REFUSED;
  }
}

/* A tunnelled frame must lie within the report: its length field may not
 * exceed the 31 bytes after the sub-command. */
static int32_t iTunnelControlFrame(const uint8_t *puReport, HidAcknowledge pfAcknowledge) {
  if (ByteOrder_uGetU32(&puReport[2]) > HID_COMMAND_PARAMETER_BYTES) {
    return HID_RESULT_REFUSED;
  }
  /* The report counts as taken even if sending fails; the failure travels in the acknowledgement.
     Returning it as well would make the source release the report a second time. */
  pfAcknowledge(Intercore_Control_eSendFrame(&puReport[2]));
  return 0;
}

int32_t HID_Out_iCommandRxCallback(const uint8_t *puReport, uint32_t uLength, HidAcknowledge pfAcknowledge) {
  /* With 33 bytes guaranteed here, the handlers below can read their parameters up to byte 32
     without checks of their own. */
  if (uLength < HID_REPORT_LENGTH_COMMAND) {
    return HID_RESULT_REFUSED;
  }
  uint32_t uCommand = puReport[1];
  if (uCommand >= HID_COMMAND_CALIBRATE_FIRST && uCommand <= HID_COMMAND_CALIBRATE_LAST) {
    /* The calibration result goes to the source through the acknowledgement, as with a tunnelled
       frame. Byte 3 is passed ahead of byte 2. */
    pfAcknowledge(MIDI_Embedded_iCalibrateControl(uCommand, puReport[3], puReport[2]));
    return 0;
  }
  switch (uCommand) {
#if !defined(M4_MODEL_K32)
    case HID_COMMAND_RAW_DATA_MODE:
      /* Bit 0 switches the touchstrip and bit 1 the encoders and pedals, so 3 turns raw data on
         for both and 0 turns it off for both. The second call passes 2, not 1, for on. */
      Touchstrip_Copro_Config_vRequestRawData(puReport[2] & 1u);
      ERP_Copro_Config_vRequestRawData(puReport[2] & 2u);
      pfAcknowledge(0);
      return 0;
#endif
    case HID_COMMAND_SAVE_CALIBRATION:
      MIDI_Embedded_vSaveControlCalibration();
      pfAcknowledge(0);
      return 0;
    case HID_COMMAND_SET_CONFIG_ITEM:
      return iAcknowledgeWhenTaken(iSetConfigItem(puReport), pfAcknowledge);
    case HID_COMMAND_TUNNEL_CONTROL_FRAME:
      return iTunnelControlFrame(puReport, pfAcknowledge);
    default:
      return HID_RESULT_REFUSED;
  }
}

int32_t HID_Out_iReportRxCallback(const uint8_t *puReport, uint32_t uLength, uint32_t uSource,
                                  HidAcknowledge pfAcknowledge) {
  /* Has to come first, since even the id byte does not exist in an empty report. */
  if (uLength == 0u) {
    return HID_RESULT_REFUSED;
  }
  uint32_t uId = puReport[0];
  if (uId >= HID_REPORT_ID_LEDS_FIRST && uId <= HID_REPORT_ID_LEDS_LAST) {
    if (uLength < LEDs_HIDInterface_uGetReportLength(uId)) {
      return HID_RESULT_REFUSED;
    }
    /* The acknowledgement function is handed over with the report, so this path must not call it
       here too. */
    return (int32_t)ROUTING_INDICATORS_eProcessHIDReport(puReport, uSource, pfAcknowledge);
  }
  /* Covers the whole range 0xA0 to 0xAF; the ids in it without a meaning, 0xA5 to 0xAE, are
     refused by the configuration dispatcher. */
  if (uId >= HID_REPORT_ID_OPERATING_MODES && uId <= HID_REPORT_ID_PAGE_SELECT) {
    return HID_Out_iConfigRxCallback(puReport, uLength, pfAcknowledge);
  }
  switch (uId) {
    case HID_REPORT_ID_BRIGHTNESS:
      if (uLength < HID_REPORT_LENGTH_BRIGHTNESS) {
        return HID_RESULT_REFUSED;
      }
      LEDs_Globals_vUpdateBrightness(puReport[1]);
      pfAcknowledge(0);
      return 0;
    case HID_REPORT_ID_COMMAND:
      return HID_Out_iCommandRxCallback(puReport, uLength, pfAcknowledge);
    default:
      return HID_RESULT_REFUSED;
  }
}
