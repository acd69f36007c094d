/*
 * Resets the modules around the portable core by calling their own reset functions one after
 * another. The scheduler, the trace log and the persistent data are not among them:
 * Core_vResetState covers those, so a complete fresh start takes both functions. The model macro
 * selects which coprocessor modules are built and reset.
 */
#include "system/program_state.h"

#include "arbiter/arbiter_i2c.h"
#include "buttons/buttons_report.h"
#include "intercore/intercore_console.h"
#include "intercore/intercore_control_fsm.h"
#include "intercore/intercore_hid_out_fsm.h"
#include "intercore/intercore_midi.h"
#include "leds/leds_driver_arch.h"
#include "leds/leds_fsm.h"
#include "leds/leds_self_test.h"
#include "midi_embedded/midi_embedded_interface.h"
#include "midi_jack/midi_jack_out_fsm.h"
#include "odr/intercore_odr_pipes.h"
#include "openamp/openamp.h"
#include "routing/routing.h"
#include "usb/usbd_cdc_if.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_core.h"
#include "usb/usbd_custom_hid_if.h"
#include "usb/usbd_midi.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_capsense_copro.h"
#include "k32/k32_main_copro.h"
#include "k32/k32_main_copro_config.h"
#include "k32/k32_pitch_mod_copro.h"
#include "k32/k32_touchstrip_copro.h"
#else
#include "erp/erp_copro_config.h"
#include "erp/erp_copro_fsm.h"
#include "erp/erp_copro_report.h"
#include "keybed/keybed_copro_config.h"
#include "keybed/keybed_copro_fsm.h"
#include "touchstrip/touchstrip_copro_config.h"
#include "touchstrip/touchstrip_copro_fsm.h"
#include "touchstrip/touchstrip_copro_report.h"
#endif

void Program_vResetState(void) {
  ArbiterI2C_vResetState();
  OPENAMP_vResetState();
  ODR_vResetState();
  Intercore_Control_vResetState();
  Intercore_HID_Out_vResetState();
  Intercore_MIDI_vResetState();
  Intercore_Console_vResetState();
  ROUTING_vResetState();
  MIDI_Jack_Out_vResetState();
  LEDs_FSM_vResetState();
  /* This module's reset is split: its frames are cleared by LEDs_DriverArch_vResetFrames in
     Core_vResetState, the rest here. The embedded MIDI module is divided in the same way, with its
     wheel calibration on the core's side. */
  LEDs_DriverArch_vResetState();
  LEDs_SelfTest_vResetState();
  MIDI_Embedded_vResetInterface();
  Buttons_vResetReport();
  USBD_vResetState();
  USBD_COMPOSITE_vResetState();
  USBD_MIDI_vResetState();
  CDC_vResetState();
  CUSTOM_HID_vResetState();
#if defined(M4_MODEL_K32)
  /* The headers of these modules are included under the same condition, so a module added to one
     branch needs its include in the matching branch above. */
  K32_Main_Copro_vResetState();
  K32_Main_Copro_Config_vResetState();
  K32_Capsense_Copro_vResetState();
  K32_Touchstrip_Copro_vResetState();
  K32_Pitch_Mod_Copro_vResetState();
#else
  ERP_Copro_vResetReport();
  ERP_Copro_Config_vResetState();
  ERP_Copro_FSM_vResetState();
  Touchstrip_Copro_vResetReport();
  Touchstrip_Copro_Config_vResetState();
  Touchstrip_Copro_FSM_vResetState();
  /* Only the keybed's configuration and state machine are reset here; its polyphonic aftertouch
     state belongs to Core_vResetState. */
  Keybed_Copro_Config_vResetState();
  Keybed_Copro_FSM_vResetState();
#endif
}
