/*
 * What the USB MIDI function offers the rest of the firmware: its operating
 * mode (set by Linux before the device starts) and the queue of UMPs for the
 * host. The function itself opens when the USB device starts it; until then
 * it takes nothing.
 */
#ifndef USBD_MIDI_H
#define USBD_MIDI_H

#include <stdint.h>

#include "midi/ump.h"

#define USBD_MIDI_OP_MODE_MIDI1 0u /* MIDI 1.0 only */
#define USBD_MIDI_OP_MODE_MIDI2 1u /* MIDI 1.0 and MIDI 2.0 */

#define USBD_MIDI_RESULT_REFUSED 3

/* Values above 1 are ignored. */
void USBD_MIDI_vSetOpMode(uint8_t uMode);
uint8_t USBD_MIDI_uGetOpMode(void);

/* Queues one UMP for the host: 0 queued, 3 refused (the function closed). */
int32_t USBD_MIDI_In_Event_Callback(const Ump *psUmp);

/* Mode 0, function closed: the state at power-up. */
void USBD_MIDI_vResetState(void);

#endif
