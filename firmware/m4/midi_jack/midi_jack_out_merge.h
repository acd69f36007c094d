/*
 * The DIN output's merge stage: keeps a SysEx message on the wire in one
 * piece by holding other messages back while it runs (real-time messages
 * pass), and releases them at its end or after 50 ticks without a SysEx UMP.
 * Entered from every task that routes MIDI to the DIN output and from the
 * output task's tick; each entry runs under the scheduler mutex.
 */
#ifndef MIDI_JACK_OUT_MERGE_H
#define MIDI_JACK_OUT_MERGE_H

#include <stdint.h>

#include "midi/ump.h"

#define MIDI_JACK_OUT_MERGE_HOLD_SIZE 2048u
#define MIDI_JACK_OUT_MERGE_TIMEOUT_TICKS 50u

/* Results of a push. */
#define MIDI_JACK_OUT_MERGE_BAD_SYSEX_STATUS 1
#define MIDI_JACK_OUT_MERGE_OUT_OF_ORDER 2
#define MIDI_JACK_OUT_MERGE_OUTPUT_REFUSED 3
#define MIDI_JACK_OUT_MERGE_HOLD_FULL 4
#define MIDI_JACK_OUT_MERGE_NO_OUTPUT 5

typedef int32_t (*MidiJackOutMergeOutput)(const Ump *psUmp);

/* Idle, nothing held, the given output (0 on success). */
void MIDI_Jack_Out_Merge_vInit(MidiJackOutMergeOutput pfOutput);
int32_t MIDI_Jack_Out_Merge_ePushUMP(const Ump *psUmp);
/* Every 10 ms from the output task. */
void MIDI_Jack_Out_Merge_vTick(void);

#endif
