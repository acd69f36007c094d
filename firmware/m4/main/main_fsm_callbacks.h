/* Callbacks of the main state machine's table. */
#ifndef MAIN_FSM_CALLBACKS_H
#define MAIN_FSM_CALLBACKS_H

#include "scheduler/scheduler_core.h"

/* Counters back to their reset values. */
void Main_FSM_vResetCounters(void);

/* None of these callbacks reads its event; the engineering one only hands it on. */
void Main_FSM_vInit(SchEvent *psEvent);
void Main_FSM_vInitStageDetached(SchEvent *psEvent);
void Main_FSM_vServiceDetached(SchEvent *psEvent);
void Main_FSM_vInitStageAttached(SchEvent *psEvent);
/* The attached, handshake, main and DFU services measure time by counting their own calls, so each
   must run exactly once per 10 ms tick. */
void Main_FSM_vServiceAttached(SchEvent *psEvent);
void Main_FSM_vInitStageHandshake(SchEvent *psEvent);
void Main_FSM_vServiceHandshake(SchEvent *psEvent);
void Main_FSM_vInitStageMain(SchEvent *psEvent);
void Main_FSM_vServiceMain(SchEvent *psEvent);
void Main_FSM_vDetachDFU(SchEvent *psEvent);
void Main_FSM_vShutdown(SchEvent *psEvent);
void Main_FSM_vInitDFU(SchEvent *psEvent);
void Main_FSM_vServiceDFU(SchEvent *psEvent);
void Main_FSM_vInitEngineering(SchEvent *psEvent);

#endif
