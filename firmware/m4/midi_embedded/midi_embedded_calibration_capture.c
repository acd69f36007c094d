/*
 * Captures calibration points from the controls' present readings and saves the finished
 * calibration. A capture picks the reader and margin by control kind, shifts the reading and hands
 * it to MIDI_Embedded_iSetControlCalibration, which changes only the tables in RAM. Saving is a
 * separate step that collects all the tables and passes them on, so captured points are not stored
 * until it runs.
 */
#include "midi_embedded/midi_embedded_calibration_capture.h"

#include <stdbool.h>

#include "intercore/intercore_control_commands_out.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "persistent/persistent_data.h"
#include "system/byte_order.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_copro_reports.h"
#include "k32/k32_pitch_mod_copro.h"
#else
#include "erp/erp_copro_report.h"
#include "touchstrip/touchstrip_copro_report.h"
#endif

#define MIDI_EMBEDDED_WHEEL_ITEMS_LENGTH 12u

/* Where calibration reads a kind of control, and its margin. */
typedef struct {
  int32_t (*piReadRaw)(uint32_t uIndex);
  uint32_t uMargin;
} MidiControlCalib;

#if defined(M4_MODEL_K32)
static const MidiControlCalib asMIDIControlCalib[] = {
    [MIDI_EMBEDDED_CONTROL_WHEELS] = {K32_Pitch_Mod_Copro_iGetCurrValue, 48u},
    [MIDI_EMBEDDED_CONTROL_PEDALS] = {K32_Main_Copro_iGetCurrValuePedal, 32u},
};
#else
static const MidiControlCalib asMIDIControlCalib[] = {
    [MIDI_EMBEDDED_CONTROL_WHEELS] = {Touchstrip_Copro_iGetCurrValueWheel, 48u},
    [MIDI_EMBEDDED_CONTROL_PEDALS] = {ERP_Copro_iGetCurrValuePedal, 32u},
};
#endif

/* Must pass before asMIDIControlCalib is indexed: kinds 0 and 1 have no initialiser there, so
   their reader is a null pointer, and larger kinds lie past its end. */
static bool bIsKnownControl(uint32_t uKind, uint32_t uIndex) {
  return (uKind == MIDI_EMBEDDED_CONTROL_WHEELS && uIndex < MIDI_EMBEDDED_WHEELS) ||
         (uKind == MIDI_EMBEDDED_CONTROL_PEDALS && uIndex < MIDI_EMBEDDED_PEDALS);
}

int32_t MIDI_Embedded_iCalibrateControl(uint32_t uOperation, uint32_t uKind, uint32_t uIndex) {
  if (!bIsKnownControl(uKind, uIndex)) {
    return 1;
  }
  /* Read before the operation is looked at, so even the operation that captures nothing takes a
     reading. */
  uint32_t uRaw = (uint32_t)asMIDIControlCalib[uKind].piReadRaw(uIndex);
  uint32_t uMargin = asMIDIControlCalib[uKind].uMargin;
  switch (uOperation) {
    case MIDI_EMBEDDED_CALIBRATE_NOTHING:
      return 0;
    case MIDI_EMBEDDED_CALIBRATE_MINIMUM:
      /* Raised by the margin so that the control surely reaches its low end: a wheel resting at 40
         gets a minimum of 88. The setter clamps a sum above 0xFFFF. */
      return MIDI_Embedded_iSetControlCalibration(uOperation, uKind, uIndex, uRaw + uMargin);
    case MIDI_EMBEDDED_CALIBRATE_MAXIMUM:
      /* The comparison keeps the unsigned subtraction from wrapping: a pedal at 20 with margin 32
         gives 0, not a huge number that the setter would clamp to 0xFFFF. */
      return MIDI_Embedded_iSetControlCalibration(uOperation, uKind, uIndex, uRaw > uMargin ? uRaw - uMargin : 0u);
    /* Takes the centre and unknown operations alike; the setter refuses the unknown ones and a
       pedal's centre. */
    default:
      return MIDI_Embedded_iSetControlCalibration(uOperation, uKind, uIndex, uRaw);
  }
}

void MIDI_Embedded_vSaveControlCalibration(void) {
  uint8_t auItems[MIDI_EMBEDDED_WHEEL_ITEMS_LENGTH];
  /* Builds three 4-byte items back to back, minimum, centre and maximum, each with pitch first;
     the modulation maximum lands in bytes 10 and 11. */
  for (uint32_t i = 0; i < MIDI_EMBEDDED_WHEELS; i++) {
    const MidiEmbeddedWheelCalibration *psWheel = MIDI_Embedded_psGetWheelCalibration(i);
    ByteOrder_vPutU16(&auItems[0u + 2u * i], psWheel->uMin);
    ByteOrder_vPutU16(&auItems[4u + 2u * i], psWheel->uCenter);
    ByteOrder_vPutU16(&auItems[8u + 2u * i], psWheel->uMax);
  }
  /* One write covers all three items, which relies on their offsets being adjacent and starting
     with the minimum. The image is updated before Linux is asked to store the same range. */
  PERSISTENT_DATA_vWrite(auItems, PERSISTENT_DATA_OFFSET_WHEEL_MIN, sizeof auItems);
  (void)Intercore_Control_eStorePersistentDataRange(PERSISTENT_DATA_OFFSET_WHEEL_MIN, sizeof auItems);
  for (uint32_t i = 0; i < MIDI_EMBEDDED_PEDALS; i++) {
    const MidiEmbeddedPedalCalibration *psPedal = MIDI_Embedded_psGetPedalCalibration(i);
    (void)Intercore_Control_eStorePedalCalibration((uint16_t)i, psPedal->uMin, psPedal->uMax);
  }
}
