/* The callbacks of the touch-strip coprocessor's polling machine. */
#ifndef TOUCHSTRIP_COPRO_FSM_CALLBACKS_H
#define TOUCHSTRIP_COPRO_FSM_CALLBACKS_H

#include "scheduler/scheduler_core.h"

void Touchstrip_Copro_FSM_vInit(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vRequestBus(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vStartTxRx(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vReleaseBus(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vReInitAndReleaseBus(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vStartReset(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vMonitorTimeout(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vProcessRxAndReleaseBus(SchEvent *psEvent);
void Touchstrip_Copro_FSM_vFinishReset(SchEvent *psEvent);

#endif
