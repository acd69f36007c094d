/*
 * The ring of event words waiting for the UART, owned by the main loop: the
 * key scan, the heartbeat, the test pattern and the pressure scan append to
 * it, and the transmit step hands its words to the UART's DMA in blocks.
 *
 * When the ring is full the newest word is dropped and counted: words not yet
 * sent, and the block the DMA is still reading, are never overwritten.
 */
#ifndef KEYBED_EVENT_RING_H
#define KEYBED_EVENT_RING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EVENT_RING_WORDS 256u

extern uint32_t asBufferKeyEvents[EVENT_RING_WORDS];
extern uint32_t *psWriteKeyEvents; /* next slot to write */
extern uint32_t *psReadKeyEvents;  /* first word not yet handed to the UART */
extern uint32_t *psTopKeyEvents;   /* end of the valid words before a wrap */

/* Words dropped because the ring was full; for diagnosis, nothing reads it. */
extern uint32_t uCounterDroppedEvents;

void EventRing_vInit(void);
void EventRing_vAppend(uint32_t uWord);

/* Hands the words from the read position up to the write position, or up to
 * the top when the writer has wrapped, to the UART as one block. Tried again
 * in the next cycle when the UART is still sending. */
void EventRing_vTransmit(void);

#ifdef __cplusplus
}
#endif

#endif
