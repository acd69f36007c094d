/*
 * The template's mappers: each turns a control's new reading into at most
 * one MIDI 1.0 message by its record, and stores the value sent as the
 * record's current value where the control keeps one. The feedback matcher
 * takes the value of an incoming message into a record of the same
 * assignment. All are pure functions of their arguments.
 */
#ifndef MIDI_EMBEDDED_MAPPERS_H
#define MIDI_EMBEDDED_MAPPERS_H

#include <stdbool.h>
#include <stdint.h>

#include "midi_embedded/midi_embedded_records.h"

/* An encoder turn: 1000 counts. */
#define MIDI_ERP_COUNTS 1000u

/* The message of type, number and channel carrying v (no message for type 0
 * or a type above 13). */
MidiMessage MIDI_Mapper_uAssemble(uint32_t uType, uint32_t uNumber, uint32_t uChannel, uint32_t uValue);

/* A template button or footswitch pressed or released. */
MidiMessage MIDI_Mapper_uButton(MidiControlRecord *psRecord, bool bPressed);
/* An encoder at position 0-999; *puLast is the position the record last
 * followed. */
MidiMessage MIDI_Mapper_uERP(MidiControlRecord *psRecord, uint16_t *puLast, uint32_t uPosition);
/* A pedal's raw reading within its calibration. */
MidiMessage MIDI_Mapper_uPedal(MidiControlRecord *psRecord, uint32_t uLow, uint32_t uHigh, uint32_t uRaw);
/* A wheel's raw reading with its calibration and dead-zone width. */
MidiMessage MIDI_Mapper_uWheel(MidiControlRecord *psRecord, uint32_t uLow, uint32_t uCentre, uint32_t uHigh,
                               uint32_t uDeadZone, uint32_t uRaw);
/* The touch strip's position 0-1023 from the strip, scaled to its ends first. */
MidiMessage MIDI_Mapper_uTouchstrip(MidiControlRecord *psRecord, uint32_t uPosition);
/* The same from a position already scaled to 0-1023. */
MidiMessage MIDI_Mapper_uTouchstripScaled(MidiControlRecord *psRecord, uint32_t uScaled);
uint32_t MIDI_Mapper_uScaleTouchPosition(uint32_t uPosition);

/* Takes the message's value into a record of the same assignment, limited
 * to its range: true when the current value changed. Buttons of types 1-7
 * match only as toggles, increments or with LED mode 4. */
bool MIDI_Mapper_bFeedback(MidiControlRecord *psRecord, bool bButton, MidiMessage uMessage);

#endif
