/*
 * The burst buffer of the USB MIDI function: a ring of whole 32-bit words
 * queued for the host. Appends come from any task or interrupt: each
 * reserves its room with interrupts disabled and copies with them enabled.
 * Chunks are taken by whoever starts the next IN transfer, none while an
 * append is copying (the appender starts the next chunk after it). A chunk
 * stays untouched until the next chunk is taken (its transfer has ended by
 * then) or the ring is flushed.
 */
#ifndef USBD_MIDI_BURST_H
#define USBD_MIDI_BURST_H

#include <stdint.h>

#define USBD_MIDI_BURST_SIZE 2048u

/* Empties the ring: no transfer and no append may be under way. */
void USBD_MIDI_Burst_vFlush(void);
/* Discards the queued words (once an append under way has copied its
 * words); the chunk being sent stays untouched. */
void USBD_MIDI_Burst_vDiscardQueued(void);
/* Appends uLength bytes (a multiple of 4, never split across the wrap): 0,
 * or 3 when there is no room (nothing is moved). */
int32_t USBD_MIDI_Burst_eAppend(const void *pvData, uint32_t uLength);
/* The next contiguous run of queued words: its length (0 for none) and
 * start; the run taken before is given back. */
uint32_t USBD_MIDI_Burst_uTakeChunk(const uint8_t **ppuChunk);

#endif
