/*
 * Brings the portable core back to its reset state by calling the reset of one module after
 * another; it keeps no state of its own. The trace log is emptied first, so a line logged by a
 * later step would stay in the ring. A module with static data that is missing from the list would
 * carry old values into the next run.
 */
#include "system/core_state.h"

#include "keybed/keybed_polyat_compensation.h"
#include "keybed/keybed_polyat_settings.h"
#include "leds/leds_animations.h"
#include "leds/leds_brightness_control.h"
#include "leds/leds_driver_frames.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_globals.h"
#include "leds/leds_hid_interface.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "persistent/persistent_data.h"
#include "routing/routing_indicators.h"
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
  Keybed_PolyAT_vResetSettings();
  ROUTING_INDICATORS_vResetState();
  LEDs_FrameBuffer_vClear();
  LEDs_HIDInterface_vResetState();
  LEDs_Globals_vResetState();
  LEDs_BrightnessControl_vResetState();
  LEDs_DriverArch_vResetFrames();
  LEDs_Animations_vResetState();
}
