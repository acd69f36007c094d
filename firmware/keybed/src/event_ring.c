#include "event_ring.h"

#include <stdbool.h>

#include "kb_hal.h"
#include "keybed/event_word.h"

uint32_t asBufferKeyEvents[EVENT_RING_WORDS];
uint32_t *psWriteKeyEvents = asBufferKeyEvents;
uint32_t *psReadKeyEvents = asBufferKeyEvents;
uint32_t *psTopKeyEvents = asBufferKeyEvents;
uint32_t uCounterDroppedEvents;

/* Start of the block last handed to the UART. */
static uint32_t *psSendingKeyEvents = asBufferKeyEvents;

static uint32_t *const psEndKeyEvents = asBufferKeyEvents + EVENT_RING_WORDS;

void EventRing_vInit(void)
{
    psWriteKeyEvents = asBufferKeyEvents;
    psReadKeyEvents = asBufferKeyEvents;
    psTopKeyEvents = asBufferKeyEvents;
    psSendingKeyEvents = asBufferKeyEvents;
    uCounterDroppedEvents = 0;
}

/* The oldest word the writer must keep: while the DMA still reads a block,
 * its start, else the read position. The UART interrupt can only end a
 * transmission, which makes this answer stale on the safe side. */
static const uint32_t *psOldestUnsent(void)
{
    return Hal_bUartTxBusy() ? psSendingKeyEvents : psReadKeyEvents;
}

void EventRing_vAppend(uint32_t uWord)
{
    const bool bWraps = psWriteKeyEvents == psEndKeyEvents;
    const uint32_t *psSlot = bWraps ? asBufferKeyEvents : psWriteKeyEvents;
    const uint32_t *psOldest = psOldestUnsent();

    /* Behind the oldest unsent word the writer must stay at least one slot
     * short of it: reaching it would read as an empty ring. */
    if ((bWraps || psWriteKeyEvents < psOldest) && psSlot + 1 >= psOldest) {
        uCounterDroppedEvents++;
        return;
    }
    if (bWraps) {
        psTopKeyEvents = psWriteKeyEvents;
        psWriteKeyEvents = asBufferKeyEvents;
    }
    *psWriteKeyEvents++ = uWord;
    if (psWriteKeyEvents > psTopKeyEvents) {
        psTopKeyEvents = psWriteKeyEvents;
    }
}

void EventRing_vTransmit(void)
{
    uint32_t *psStart = psReadKeyEvents;
    uint32_t *psStop;

    if (psWriteKeyEvents >= psReadKeyEvents) {
        psStop = psWriteKeyEvents;
    } else if (psReadKeyEvents == psTopKeyEvents) {
        psStart = asBufferKeyEvents;
        psStop = psWriteKeyEvents;
    } else {
        psStop = psTopKeyEvents;
    }
    const uint32_t uWords = (uint32_t)(psStop - psStart);
    if (uWords == 0u) {
        return;
    }
    if (Hal_iUartTransmitDma(psStart, uWords * KEYBED_EVENT_WORD_BYTES) == 0) {
        psSendingKeyEvents = psStart;
        psReadKeyEvents = psStop;
    }
}
