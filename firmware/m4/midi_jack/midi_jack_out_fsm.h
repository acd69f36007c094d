/*
 * The DIN MIDI output task (`MidiJackOut`): UMPs from the routing hub pass
 * the merge stage, become MIDI 1.0 bytes in the transmit ring and leave
 * through the UART, one contiguous chunk at a time.
 */
#ifndef MIDI_JACK_OUT_FSM_H
#define MIDI_JACK_OUT_FSM_H

#include <stdint.h>

#include "config/m4_model.h"
#include "midi/ump.h"
#include "scheduler/scheduler_core.h"

#if defined(M4_MODEL_K32)
#define MIDI_JACK_OUT_PRIORITY 15u
#else
#define MIDI_JACK_OUT_PRIORITY 14u
#endif
#define MIDI_JACK_OUT_QUEUE_LENGTH 8u
#define MIDI_JACK_OUT_TICK_SLOT 18u

typedef enum {
  MIDI_JACK_OUT_STATE_ERROR = 0,
  MIDI_JACK_OUT_STATE_CREATED = 1,
  MIDI_JACK_OUT_STATE_IDLE = 2,
  MIDI_JACK_OUT_STATE_SENDING = 3,
  MIDI_JACK_OUT_STATE_COUNT = 4
} MidiJackOutState;

typedef enum {
  MIDI_JACK_OUT_SIGNAL_INIT = 0,
  MIDI_JACK_OUT_SIGNAL_RESET = 1,
  MIDI_JACK_OUT_SIGNAL_TICK = 2,
  MIDI_JACK_OUT_SIGNAL_DATA_READY = 3,
  MIDI_JACK_OUT_SIGNAL_TRANSMITTED = 4,
  MIDI_JACK_OUT_SIGNAL_ERROR = 5,
  MIDI_JACK_OUT_SIGNAL_COUNT = 6
} MidiJackOutSignal;

extern uint32_t eStateMidiJackOutFSM;

void vMidiJackOutFSMTask(SchEvent *psEvent);
/* Creates the task (the attached stage). */
void MIDI_Jack_Out_vCreateTask(void);

/* One UMP for the DIN output: 0 accepted, 1 refused. */
int32_t MIDI_Jack_Out_eQueueTx(const Ump *psUmp);

/* Out of the error state into idle once the ring has drained after an
 * overrun; the merge stage, the converter and the ring keep their state. */
void MIDI_Jack_Out_vRecover(void);

void MIDI_Jack_Out_vResetState(void);

#endif
