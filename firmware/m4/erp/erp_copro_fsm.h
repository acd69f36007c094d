/*
 * The encoder and pedal coprocessor's task (SAMD20 at 0x12): the polling
 * machine borrows the bus every 10 ms, reads the identity once, writes
 * pending settings, reads raw data or the control block, and resets the chip
 * (line PA13) with the bus held when it stops answering.
 */
#ifndef ERP_COPRO_FSM_H
#define ERP_COPRO_FSM_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define ERP_COPRO_PRIORITY 9u
#define ERP_COPRO_QUEUE_LENGTH 4u
#define ERP_COPRO_TICK_SLOT 1u
#define ERP_COPRO_ADDRESS 0x12u

extern uint32_t eStateERPCoproFSM;

void ERP_Copro_vCreateTask(void);
void vERPCoproFSMTask(SchEvent *psEvent);
void ERP_Copro_FSM_vResetState(void);

#endif
