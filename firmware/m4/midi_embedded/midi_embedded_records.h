/*
 * The records of a MIDI template: what each control sends. A control record
 * is 12 bytes in the template reports: type, number, channel, mode, then the
 * 16-bit little-endian values A, B, current and step (or speed factor).
 */
#ifndef MIDI_EMBEDDED_RECORDS_H
#define MIDI_EMBEDDED_RECORDS_H

#include <stdint.h>

#define MIDI_RECORD_BYTES 12u

/* Message types of a record (0: not assigned). */
#define MIDI_TYPE_NONE 0u
#define MIDI_TYPE_NOTE_ON 1u
#define MIDI_TYPE_POLY_PRESSURE 2u
#define MIDI_TYPE_CONTROL_CHANGE 3u
#define MIDI_TYPE_PROGRAM_CHANGE 4u
#define MIDI_TYPE_CHANNEL_PRESSURE 5u
#define MIDI_TYPE_PITCH_BEND 6u
#define MIDI_TYPE_SONG_POSITION 7u
#define MIDI_TYPE_START 8u
#define MIDI_TYPE_CONTINUE 9u
#define MIDI_TYPE_STOP 10u
#define MIDI_TYPE_NOTE_BUTTON 11u     /* note, velocity 127 or 0 */
#define MIDI_TYPE_RELATIVE_CC 12u     /* control change, sign and magnitude */
#define MIDI_TYPE_PITCH_BEND_NUMBER 13u /* pitch bend, channel in the number */
#define MIDI_TYPES 14u

/* The mode byte: behaviour or relative encoding in bits 0-1, act on press,
 * wrap, LED mode in bits 4-6. */
#define MIDI_MODE_BEHAVIOUR(mode) ((mode) & 3u)
#define MIDI_MODE_ON_PRESS 0x04u
#define MIDI_MODE_WRAP 0x08u
#define MIDI_MODE_LED(mode) (((mode) >> 4) & 7u)

#define MIDI_BEHAVIOUR_TOGGLE 0u
#define MIDI_BEHAVIOUR_TRIGGER 1u
#define MIDI_BEHAVIOUR_MOMENTARY 2u
#define MIDI_BEHAVIOUR_INCREMENT 3u

typedef struct {
  uint8_t uType;
  uint8_t uNumber;
  uint8_t uChannel;
  uint8_t uMode;
  uint16_t uValueA;
  uint16_t uValueB;
  uint16_t uValueCurrent;
  uint16_t uStep; /* buttons; the speed factor of encoders */
} MidiControlRecord;

/* A MIDI 1.0 message as status << 16 | data 1 << 8 | data 2; 0 is none. */
typedef uint32_t MidiMessage;

static inline uint8_t MIDI_uStatus(MidiMessage uMessage) { return (uint8_t)(uMessage >> 16); }
static inline uint8_t MIDI_uData1(MidiMessage uMessage) { return (uint8_t)(uMessage >> 8); }
static inline uint8_t MIDI_uData2(MidiMessage uMessage) { return (uint8_t)uMessage; }

void MIDI_Record_vFromBytes(MidiControlRecord *psRecord, const uint8_t *puBytes);

#endif
