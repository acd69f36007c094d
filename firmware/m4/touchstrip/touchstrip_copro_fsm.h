/*
 * The touch-strip coprocessor's task (CY8C4245AXI at 0x22): the polling
 * machine of the coprocessors borrows the bus every 10 ms, reads the
 * identity once, writes pending thresholds, reads raw data or the control
 * block, and resets the chip (line PF3) with the bus held when it stops
 * answering.
 */
#ifndef TOUCHSTRIP_COPRO_FSM_H
#define TOUCHSTRIP_COPRO_FSM_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define TOUCHSTRIP_COPRO_PRIORITY 10u
#define TOUCHSTRIP_COPRO_QUEUE_LENGTH 4u
#define TOUCHSTRIP_COPRO_TICK_SLOT 26u
#define TOUCHSTRIP_COPRO_ADDRESS 0x22u

extern uint32_t eStateTouchstripCoproFSM;

void Touchstrip_Copro_vCreateTask(void);
void vTouchstripCoproFSMTask(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vResetState(void);

#endif
