/*
 * Keeps the live calibration limits of the wheels and pedals in two static tables, which start out
 * all zero. Points reach them by two paths: one at a time by control kind and index, or as a
 * 4-byte item that sets one field in both wheel records at once. The default handlers only fill
 * the caller's buffer and leave the tables alone. Readers get const pointers into the live tables,
 * so a later set shows through a pointer already held.
 */
#include "midi_embedded/midi_embedded_calibration.h"

#include <stdbool.h>
#include <stddef.h>

#include "system/byte_order.h"

#define MIDI_EMBEDDED_WHEEL_ITEM_LENGTH 4u

static MidiEmbeddedWheelCalibration asWheelCalibration[MIDI_EMBEDDED_WHEELS];
static MidiEmbeddedPedalCalibration arrPedalLimits[MIDI_EMBEDDED_PEDALS];

/* With every limit at zero the high point is not above the low one, and the wheel and pedal
   mappers send nothing for such limits until real ones are set. */
void MIDI_Embedded_vResetWheelCalibration(void) {
  for (uint32_t i = 0; i < MIDI_EMBEDDED_WHEELS; i++) {
    asWheelCalibration[i] = (MidiEmbeddedWheelCalibration){0};
  }
  for (uint32_t i = 0; i < MIDI_EMBEDDED_PEDALS; i++) {
    arrPedalLimits[i] = (MidiEmbeddedPedalCalibration){0};
  }
}

const MidiEmbeddedWheelCalibration *MIDI_Embedded_psGetWheelCalibration(uint32_t uWheel) {
  return uWheel < MIDI_EMBEDDED_WHEELS ? &asWheelCalibration[uWheel] : NULL;
}

const MidiEmbeddedPedalCalibration *MIDI_Embedded_psGetPedalCalibration(uint32_t uPedal) {
  return uPedal < MIDI_EMBEDDED_PEDALS ? &arrPedalLimits[uPedal] : NULL;
}

int32_t MIDI_Embedded_iSetControlCalibration(uint32_t uOperation, uint32_t uKind, uint32_t uIndex, uint32_t uValue) {
  bool bWheel = uKind == MIDI_EMBEDDED_CONTROL_WHEELS && uIndex < MIDI_EMBEDDED_WHEELS;
  bool bPedal = uKind == MIDI_EMBEDDED_CONTROL_PEDALS && uIndex < MIDI_EMBEDDED_PEDALS;
  if (!bWheel && !bPedal) {
    return 1;
  }
  /* Clamped rather than cut to 16 bits: 0x10010 becomes 0xFFFF, where a bare cast would leave
     0x0010. */
  uint16_t uPoint = (uint16_t)(uValue > 0xFFFFu ? 0xFFFFu : uValue);
  switch (uOperation) {
    case MIDI_EMBEDDED_CALIBRATE_MINIMUM:
      *(bWheel ? &asWheelCalibration[uIndex].uMin : &arrPedalLimits[uIndex].uMin) = uPoint;
      return 0;
    case MIDI_EMBEDDED_CALIBRATE_CENTRE:
      /* Pedal records hold no centre, so this operation is refused before anything is written. */
      if (!bWheel) {
        return 1;
      }
      asWheelCalibration[uIndex].uCenter = uPoint;
      return 0;
    case MIDI_EMBEDDED_CALIBRATE_MAXIMUM:
      *(bWheel ? &asWheelCalibration[uIndex].uMax : &arrPedalLimits[uIndex].uMax) = uPoint;
      return 0;
    default:
      return 1;
  }
}

/* The field of one item in both wheels' records. */
static int32_t iSetField(size_t uField, const uint8_t *puItem, uint32_t uLength) {
  /* The length is checked before a byte is read, so a refused item leaves both wheels as they
     were. */
  if (uLength != MIDI_EMBEDDED_WHEEL_ITEM_LENGTH) {
    return 1;
  }
  for (uint32_t i = 0; i < MIDI_EMBEDDED_WHEELS; i++) {
    /* uField is a byte offset, hence the step through char *. It must come from offsetof on a
       uint16_t member. Wheel i takes bytes 2i and 2i + 1: 20 01 00 02 gives pitch 288 and
       modulation 512. */
    uint16_t *puField = (uint16_t *)((char *)&asWheelCalibration[i] + uField);
    *puField = ByteOrder_uGetU16(&puItem[2u * i]);
  }
  return 0;
}

/* Uses the same layout that iSetField reads, pitch first, so a default item can be handed straight
   to the matching setter. */
static int32_t iPutDefaults(uint8_t *puItem, uint32_t uLength, uint16_t uPitch, uint16_t uModulation) {
  if (uLength != MIDI_EMBEDDED_WHEEL_ITEM_LENGTH) {
    return 1;
  }
  ByteOrder_vPutU16(&puItem[0], uPitch);
  ByteOrder_vPutU16(&puItem[2], uModulation);
  return 0;
}

int32_t MIDI_Embedded_iSetWheelMin(uint8_t *puItem, uint32_t uLength) {
  return iSetField(offsetof(MidiEmbeddedWheelCalibration, uMin), puItem, uLength);
}

int32_t MIDI_Embedded_iSetWheelCenter(uint8_t *puItem, uint32_t uLength) {
  return iSetField(offsetof(MidiEmbeddedWheelCalibration, uCenter), puItem, uLength);
}

int32_t MIDI_Embedded_iSetWheelMax(uint8_t *puItem, uint32_t uLength) {
  return iSetField(offsetof(MidiEmbeddedWheelCalibration, uMax), puItem, uLength);
}

/* The K32's sliders read from 288 at their low ends. */
#if defined(M4_MODEL_K32)
#define MIDI_EMBEDDED_WHEEL_MIN_DEFAULT 288u
#else
#define MIDI_EMBEDDED_WHEEL_MIN_DEFAULT 0u
#endif

int32_t MIDI_Embedded_iGetWheelMinDefault(uint8_t *puItem, uint32_t uLength) {
  return iPutDefaults(puItem, uLength, MIDI_EMBEDDED_WHEEL_MIN_DEFAULT, MIDI_EMBEDDED_WHEEL_MIN_DEFAULT);
}

int32_t MIDI_Embedded_iGetWheelCenterDefault(uint8_t *puItem, uint32_t uLength) {
  /* Pitch rests in the middle of 0 to 2047. A centre of 0, given to MIDI_Mapper_uWheel, selects
     one straight scale with no dead zone. */
  return iPutDefaults(puItem, uLength, 1023u, 0u);
}

int32_t MIDI_Embedded_iGetWheelMaxDefault(uint8_t *puItem, uint32_t uLength) {
  return iPutDefaults(puItem, uLength, 2047u, 2047u);
}
