/*
 * The message makers of the controls in template mode, called by the
 * control tasks: each runs its control's mapper and, when that gives a
 * message, posts it to the embedded-MIDI task (so every page's controls of
 * the same assignment follow) and returns it as a UMP of group 0 (type 2;
 * type 1 for system messages) for the caller to route. Result 0: a message
 * was made; 1: none.
 */
#ifndef MIDI_EMBEDDED_MESSAGES_H
#define MIDI_EMBEDDED_MESSAGES_H

#include <stdint.h>

#include "midi/ump.h"

/* Template button 0-7 pressed (non-zero) or released. */
int32_t Buttons_iCreateMIDIMessage(uint32_t uButton, uint32_t uPressed, Ump *psUmp);
/* Encoder 0-7 at position 0-999. */
int32_t ERP_iCreateMIDIMessageAngle(uint32_t uEncoder, uint32_t uPosition, Ump *psUmp);
/* Follows an encoder's position without sending: its first reading and
 * every change while the encoders make no MIDI. */
void ERP_vUpdateValueRaw(uint32_t uEncoder, uint32_t uPosition);
/* Pedal input 0-3 with its raw value. */
int32_t Pedals_iCreateMIDIMessageAnalog(uint32_t uInput, uint32_t uValue, Ump *psUmp);
/* Footswitch input 0-7 (two a pedal jack) closed (non-zero) or open. */
int32_t Pedals_iCreateMIDIMessageFootswitch(uint32_t uInput, uint32_t uPressed, Ump *psUmp);
/* Wheel 0 (pitch) or 1 (modulation) with its raw value. */
int32_t Wheels_iCreateMIDIMessage(uint32_t uWheel, uint32_t uValue, Ump *psUmp);
/* Touch strip 0 at position 1-1023. */
int32_t Touchstrip_iCreateMIDIMessage(uint32_t uStrip, uint32_t uPosition, Ump *psUmp);
#if defined(M4_MODEL_K32)
/* The K32 slider's position 1-4095 as 0-1023. */
uint32_t Touchstrip_uScaleK32Position(uint32_t uPosition);
#endif
/* A keybed event word whose key byte is the key number. */
int32_t Keybed_iCreateMIDIMessage(uint32_t uEvent, Ump *psUmp);

#endif
