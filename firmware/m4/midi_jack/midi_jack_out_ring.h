/*
 * The DIN output's transmit ring (1024 bytes): whole MIDI messages appended
 * by the converter (never split across the wrap; top marks where the data
 * before a wrap ends) and sent from it in contiguous chunks by the UART.
 */
#ifndef MIDI_JACK_OUT_RING_H
#define MIDI_JACK_OUT_RING_H

#include <stdint.h>

#define MIDI_JACK_OUT_RING_SIZE 1024u
/* More bytes than this waiting means busy (room stays for 480 in flight). */
#define MIDI_JACK_OUT_RING_BUSY_LEVEL 544u

/* Appends one message's bytes (interrupts disabled): 0; 1 when they do not
 * fit beside the unsent bytes (not written; logged, the task told). The
 * first bytes into an empty ring tell the task that data is ready. */
int32_t MIDI_Jack_Out_iAppend(const uint8_t *puBytes, uint32_t uLength);
#define MIDI_JACK_OUT_NOTHING_WAITING (-1)
/* Starts sending the next contiguous chunk: 0 (also while a chunk is in
 * flight, whose completion sends the next), MIDI_JACK_OUT_NOTHING_WAITING,
 * or the UART's result (logged, the task told). */
int32_t MIDI_Jack_Out_iSendNextChunk(void);
/* UART callback (interrupt): the chunk has been sent. */
void MIDI_Jack_Out_vTxCompleteCallback(uint32_t uBytesSent);

uint32_t MIDI_Jack_Out_uGetBytesWaiting(void);
/* 1 when more than 544 bytes wait, else 0. */
int32_t MIDI_Jack_Out_eGetStatusBuffer(void);

/* Empty: the state at reset. */
void MIDI_Jack_Out_vResetRing(void);

#endif
