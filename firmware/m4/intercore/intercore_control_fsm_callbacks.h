/* Callbacks of the control channel's parser (intercore_control_fsm.c). */
#ifndef INTERCORE_CONTROL_FSM_CALLBACKS_H
#define INTERCORE_CONTROL_FSM_CALLBACKS_H

#include "scheduler/scheduler_core.h"

/* Init event: opens the channel's stream with its callbacks. */
void Intercore_Control_vInit(SchEvent *psEvent);
/* Reads a frame's length word. */
void Intercore_Control_vSizeParse(SchEvent *psEvent);
/* Reads a frame's command word and runs its start handler. */
void Intercore_Control_vCommandStore(SchEvent *psEvent);
/* Hands the payload to the command's partial and complete handlers. */
void Intercore_Control_vPayloadProcess(SchEvent *psEvent);

/* No message in hand: the parser's state at reset. */
void Intercore_Control_vResetParser(void);

#endif
