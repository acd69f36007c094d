/*
 * The DIN MIDI input task: bytes from the UART, one at a time, parsed into
 * UMPs of group 2 for the routing hub.
 */
#ifndef MIDI_JACK_IN_H
#define MIDI_JACK_IN_H

#include <stdint.h>

#include "config/m4_model.h"
#include "scheduler/scheduler_core.h"

#if defined(M4_MODEL_K32)
#define MIDI_JACK_IN_PRIORITY 16u
#else
#define MIDI_JACK_IN_PRIORITY 15u
#endif
#define MIDI_JACK_IN_QUEUE_LENGTH 32u

#define MIDI_JACK_IN_SIGNAL_BYTE 3u           /* value: the byte */
#define MIDI_JACK_IN_SIGNAL_ERROR 4u          /* value: the UART's error code */
#define MIDI_JACK_IN_SIGNAL_ABORT_COMPLETE 5u

void MIDI_Jack_In_vTask(SchEvent *psEvent);
/* Creates the task (the attached stage). */
void MIDI_Jack_In_vCreateTask(void);

/* UART callbacks (interrupt): post to the task. */
void MIDI_Jack_In_vRxCompleteCallback(uint8_t uByte);
void MIDI_Jack_In_vRxErrorCallback(uint32_t uErrorCode);
void MIDI_Jack_In_vAbortCompleteCallback(void);

#endif
