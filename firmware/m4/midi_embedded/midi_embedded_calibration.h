/*
 * Calibration of the pitch and modulation wheels ({minimum, centre, maximum}
 * of their raw readings), kept in the persistent data at offsets 320, 324
 * and 328 as one little-endian u16 per wheel, and of the four pedal inputs
 * ({minimum, maximum}), kept by Linux.
 */
#ifndef MIDI_EMBEDDED_CALIBRATION_H
#define MIDI_EMBEDDED_CALIBRATION_H

#include <stdint.h>

#define MIDI_EMBEDDED_WHEEL_PITCH 0u
#define MIDI_EMBEDDED_WHEEL_MODULATION 1u
#define MIDI_EMBEDDED_WHEELS 2u

#define MIDI_EMBEDDED_PEDALS 4u

/* Control kinds that can be calibrated. */
#define MIDI_EMBEDDED_CONTROL_WHEELS 2u
#define MIDI_EMBEDDED_CONTROL_PEDALS 3u

/* Calibration operations (the command report's sub-commands 16-19). */
#define MIDI_EMBEDDED_CALIBRATE_NOTHING 16u
#define MIDI_EMBEDDED_CALIBRATE_MINIMUM 17u
#define MIDI_EMBEDDED_CALIBRATE_CENTRE 18u
#define MIDI_EMBEDDED_CALIBRATE_MAXIMUM 19u

typedef struct {
  uint16_t uMin;
  uint16_t uCenter;
  uint16_t uMax;
} MidiEmbeddedWheelCalibration;

typedef struct {
  uint16_t uMin;
  uint16_t uMax;
} MidiEmbeddedPedalCalibration;

/* All zero, as at reset. */
void MIDI_Embedded_vResetWheelCalibration(void);
const MidiEmbeddedWheelCalibration *MIDI_Embedded_psGetWheelCalibration(uint32_t uWheel);
const MidiEmbeddedPedalCalibration *MIDI_Embedded_psGetPedalCalibration(uint32_t uPedal);

/* Sets the minimum (17), centre (18, wheels only) or maximum (19) of a
 * control of kind 2 (wheels) or 3 (pedals): 0, or 1 for another kind,
 * index or operation. */
int32_t MIDI_Embedded_iSetControlCalibration(uint32_t uOperation, uint32_t uKind, uint32_t uIndex, uint32_t uValue);

/* Persistent-data handlers of the three items (4 bytes each): 0 done,
 * 1 refused (another length). */
int32_t MIDI_Embedded_iSetWheelMin(uint8_t *puItem, uint32_t uLength);
int32_t MIDI_Embedded_iSetWheelCenter(uint8_t *puItem, uint32_t uLength);
int32_t MIDI_Embedded_iSetWheelMax(uint8_t *puItem, uint32_t uLength);
int32_t MIDI_Embedded_iGetWheelMinDefault(uint8_t *puItem, uint32_t uLength);
int32_t MIDI_Embedded_iGetWheelCenterDefault(uint8_t *puItem, uint32_t uLength);
int32_t MIDI_Embedded_iGetWheelMaxDefault(uint8_t *puItem, uint32_t uLength);

#endif
