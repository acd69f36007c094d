/* Calibration points captured from the controls' readings, and saving the
 * calibration with Linux (the host's calibration commands). */
#ifndef MIDI_EMBEDDED_CALIBRATION_CAPTURE_H
#define MIDI_EMBEDDED_CALIBRATION_CAPTURE_H

#include <stdint.h>

/* Captures a point from the control's current raw value v: 17 minimum :=
 * min(v + margin, 0xFFFF), 18 centre := v (wheels), 19 maximum :=
 * max(v - margin, 0), 16 nothing (margins: wheels 48, pedals 32). 0, or 1
 * for another kind (2 wheels, 3 pedals), index or operation. */
int32_t MIDI_Embedded_iCalibrateControl(uint32_t uOperation, uint32_t uKind, uint32_t uIndex);
/* Writes the wheels' calibration into the persistent image and sends it to
 * Linux to store (control command 3, offset 320, 12 bytes), then each pedal's
 * limits (control command 100). */
void MIDI_Embedded_vSaveControlCalibration(void);

#endif
