#include "system/core_state.h"

#include "keybed/keybed_polyat_compensation.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "persistent/persistent_data.h"
#include "scheduler/scheduler_core.h"
#include "scheduler/scheduler_project.h"
#include "system/trace_log.h"
#include "usb/usbd_composite_identity.h"

void Core_vResetState(void) {
  TraceLog_vInit();
  Sch_vInit();
  SchProj_vResetState();
  PERSISTENT_DATA_vResetState();
  USBD_COMPOSITE_vResetIdentity();
  MIDI_Embedded_vResetWheelCalibration();
  Keybed_PolyAT_vResetCompensation();
}
