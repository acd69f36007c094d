#include "heartbeat.h"

#include "event_ring.h"
#include "keybed/event_word.h"

uint32_t uCounterCycles;
uint32_t uCounterHeartbeat;

void Heartbeat_vInit(void)
{
    uCounterCycles = 0;
    uCounterHeartbeat = 0;
}

/* Heartbeat k (k >= 1) carries key-up of index (k / 2) mod 128 for odd k and
 * its key-down for even k, with k as the value. */
static uint32_t uTestPatternWord(uint32_t uHeartbeatIndex)
{
    const uint8_t uType = (uHeartbeatIndex & 1u) != 0u ? KEYBED_EVENT_KEY_UP : KEYBED_EVENT_KEY_DOWN;
    return KeybedEvent_uMake(uType, (uint8_t)((uHeartbeatIndex / 2u) % 128u), (uint16_t)uHeartbeatIndex);
}

void Heartbeat_vCountCycle(bool bTestPattern)
{
    uCounterCycles++;
    if (uCounterCycles % HEARTBEAT_CYCLES != 0u) {
        return;
    }
    uCounterHeartbeat++;
    EventRing_vAppend(KeybedEvent_uMake(KEYBED_EVENT_HEARTBEAT, 0u, (uint16_t)uCounterHeartbeat));
    if (bTestPattern) {
        EventRing_vAppend(uTestPatternWord(uCounterCycles / HEARTBEAT_CYCLES));
    }
}
