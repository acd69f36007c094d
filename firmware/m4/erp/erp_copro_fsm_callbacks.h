/* The callbacks of the encoder and pedal coprocessor's polling machine. */
#ifndef ERP_COPRO_FSM_CALLBACKS_H
#define ERP_COPRO_FSM_CALLBACKS_H

#include "scheduler/scheduler_core.h"

void ERP_Copro_FSM_vInit(SchEvent *psEvent);
void ERP_Copro_FSM_vRequestBus(SchEvent *psEvent);
/* Makes one kind of access per call and reports how it went by posting a signal to the task's own
   queue, because a callback has no result to return. */
void ERP_Copro_FSM_vStartTxRx(SchEvent *psEvent);
void ERP_Copro_FSM_vReleaseBus(SchEvent *psEvent);
void ERP_Copro_FSM_vReInitAndReleaseBus(SchEvent *psEvent);
void ERP_Copro_FSM_vStartReset(SchEvent *psEvent);
void ERP_Copro_FSM_vMonitorTimeout(SchEvent *psEvent);
void ERP_Copro_FSM_vProcessRxAndReleaseBus(SchEvent *psEvent);
void ERP_Copro_FSM_vFinishReset(SchEvent *psEvent);

#endif
