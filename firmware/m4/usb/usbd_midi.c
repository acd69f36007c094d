#include "usb/usbd_midi.h"

static uint8_t uOpMode;

void USBD_MIDI_vResetState(void) { uOpMode = USBD_MIDI_OP_MODE_MIDI1; }

void USBD_MIDI_vSetOpMode(uint8_t uMode) {
  if (uMode <= USBD_MIDI_OP_MODE_MIDI2) {
    uOpMode = uMode;
  }
}

uint8_t USBD_MIDI_uGetOpMode(void) { return uOpMode; }

/* The function stays closed until the USB device is built to open it. */
int32_t USBD_MIDI_In_Event_Callback(const Ump *psUmp) {
  (void)psUmp;
  return USBD_MIDI_RESULT_REFUSED;
}
