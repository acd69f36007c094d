/* The callbacks of the keybed task's state machine. */
#ifndef KEYBED_COPRO_FSM_CALLBACKS_H
#define KEYBED_COPRO_FSM_CALLBACKS_H

#include "scheduler/scheduler_core.h"

/* Declares steps that share the scheduler's event signature; of them, only the UART step reads its
   event, taking the received word from the value, while init must come first because it prepares
   the state the others use. */
void Keybed_Copro_FSM_vInit(SchEvent *psEvent);
void Keybed_Copro_FSM_vMonitorHeartbeatAndConfig(SchEvent *psEvent);
void Keybed_Copro_FSM_vProcessUARTRx(SchEvent *psEvent);
void Keybed_Copro_FSM_vRequestI2C(SchEvent *psEvent);
void Keybed_Copro_FSM_vStartI2CTxRx(SchEvent *psEvent);
void Keybed_Copro_FSM_vReleaseI2C(SchEvent *psEvent);
void Keybed_Copro_FSM_vReInitAndReleaseI2C(SchEvent *psEvent);
void Keybed_Copro_FSM_vStartReset(SchEvent *psEvent);
void Keybed_Copro_FSM_vMonitorTimeout(SchEvent *psEvent);
void Keybed_Copro_FSM_vFinishReset(SchEvent *psEvent);

#endif
