/*
 * The loop-cycle count with its heartbeat, and the test pattern of operating
 * mode 2: every 65,536 cycles of modes 1 to 3 a heartbeat word, in mode 2
 * followed by one test-pattern word that walks the key indices 0 to 127, each
 * with a key-down word and, one heartbeat later, its key-up word.
 */
#ifndef KEYBED_HEARTBEAT_H
#define KEYBED_HEARTBEAT_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HEARTBEAT_CYCLES 65536u

extern uint32_t uCounterCycles;    /* loop cycles of modes 1 to 3 since start-up */
extern uint32_t uCounterHeartbeat; /* heartbeats sent since start-up */

void Heartbeat_vInit(void);

/* Counts one loop cycle; appends the heartbeat, and with bTestPattern the
 * test-pattern word, when one is due. */
void Heartbeat_vCountCycle(bool bTestPattern);

#ifdef __cplusplus
}
#endif

#endif
