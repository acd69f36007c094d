/* The three host-data pipes together: their tasks and the host connection
 * the main stage reports to them. */
#ifndef INTERCORE_ODR_PIPES_H
#define INTERCORE_ODR_PIPES_H

#include <stdbool.h>

/* The handshake stage: Sync OUT, Sync IN, Async OUT. */
void ODR_vCreateTasks(void);
/* Connected: each pipe starts (or re-arms) once Linux is ready too.
 * Disconnected: each pipe drops what it had under way and waits again. */
void ODR_vNotifyHostConnection(bool bConnected);

void ODR_vResetState(void);

#endif
