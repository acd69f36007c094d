/*
 * The keys in template mode: the root key (the note that key 0 plays),
 * shifted by the octave section, the note each sounding key sent, so that
 * its note off and pressure go to the same note and channel after an octave
 * or zone change, and the key LEDs by zone.
 */
#ifndef MIDI_EMBEDDED_KEYS_H
#define MIDI_EMBEDDED_KEYS_H

#include <stdint.h>

#include "config/m4_model.h"
#include "midi_embedded/midi_embedded_records.h"

/* Keys of the model (the K32's come from its main coprocessor). */
#define MIDI_KEYS M4_LED_KEY_COUNT

#if defined(M4_MODEL_K49)
#define MIDI_ROOT_KEY_DEFAULT 36u
#define MIDI_ROOT_KEY_HIGHEST 84u
#elif defined(M4_MODEL_K61)
#define MIDI_ROOT_KEY_DEFAULT 36u
#define MIDI_ROOT_KEY_HIGHEST 72u
#elif defined(M4_MODEL_K88)
#define MIDI_ROOT_KEY_DEFAULT 21u
#define MIDI_ROOT_KEY_HIGHEST 45u
#else
#define MIDI_ROOT_KEY_DEFAULT 53u
#define MIDI_ROOT_KEY_HIGHEST 101u
#endif

/* Octave actions. */
#define OCTAVE_SECTION_RESET 0u
#define OCTAVE_SECTION_UP 1u
#define OCTAVE_SECTION_DOWN 2u

/* Root key at its default, no key sounding. */
void MIDI_Keys_vInit(void);

/* A keybed event word whose key byte is the key number (0 .. MIDI_KEYS - 1):
 * key down with its contact time, key up, or pressure with the controller's
 * reading, through the key zones: a note on, note off or polyphonic
 * pressure, or 0. */
MidiMessage MIDI_Keys_uMapEvent(uint32_t uEvent);
/* The colour code of a key's LED for a key-down or key-up event: 0, or 1
 * for another type or key. */
int32_t Keybed_iUpdateLED(uint32_t uEvent, uint8_t *puColour);
/* Every key's LED in the released state, layer 2. */
void Keybed_vInitLEDs(void);

int32_t OctaveSection_iGetRootKey(void);
/* 0 back to the default, 1 up and 2 down by an octave (a semitone while
 * Shift is held) up to the model's highest root key; a changed root key
 * redraws the key LEDs. */
void OctaveSection_vNotifyChange(uint32_t uAction);
/* The colour codes of the Octave Up and Octave Down LEDs. */
void OctaveSection_vUpdateLEDs(uint8_t *puUp, uint8_t *puDown);
/* Draws the two octave LEDs, layer 2. */
void OctaveSection_vInitLEDs(void);

#endif
