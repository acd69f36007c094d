/*
 * The control channel "rpmsg-vq-ctrl": frames of a u32 length (the 8-byte
 * header included, at most 1024), a u32 command and the payload, in both
 * directions. The parser task (priority 4) reads Linux's frames; the senders
 * (intercore_control_commands_out.h) are called by the modules concerned.
 */
#ifndef INTERCORE_CONTROL_FSM_H
#define INTERCORE_CONTROL_FSM_H

#include <stdbool.h>
#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define INTERCORE_CONTROL_PRIORITY 4u
#define INTERCORE_CONTROL_QUEUE_LENGTH 32u

typedef enum {
  INTERCORE_CONTROL_STATE_ERROR = 0,
  INTERCORE_CONTROL_STATE_NOT_OPEN = 1,
  INTERCORE_CONTROL_STATE_EXPECT_LENGTH = 2,
  INTERCORE_CONTROL_STATE_EXPECT_COMMAND_NO_PAYLOAD = 3,
  INTERCORE_CONTROL_STATE_EXPECT_COMMAND_PAYLOAD = 4,
  INTERCORE_CONTROL_STATE_PAYLOAD = 5,
  INTERCORE_CONTROL_STATE_COUNT = 6
} IntercoreControlState;

typedef enum {
  INTERCORE_CONTROL_SIGNAL_INIT = 0,
  INTERCORE_CONTROL_SIGNAL_RESET = 1,
  INTERCORE_CONTROL_SIGNAL_CHANNEL_OPENED = 3,
  INTERCORE_CONTROL_SIGNAL_DATA = 4,
  INTERCORE_CONTROL_SIGNAL_LENGTH_NO_PAYLOAD = 5,
  INTERCORE_CONTROL_SIGNAL_LENGTH_PAYLOAD = 6,
  INTERCORE_CONTROL_SIGNAL_PAYLOAD_COMPLETE = 7,
  INTERCORE_CONTROL_SIGNAL_PROTOCOL_ERROR = 8, /* no transition anywhere */
  INTERCORE_CONTROL_SIGNAL_COUNT = 9
} IntercoreControlSignal;

extern uint32_t eStateIntercoreControlFSM;

void vIntercoreControlFSMTask(SchEvent *psEvent);

/* Creates the task (the handshake stage); its init event opens the channel. */
void Intercore_Control_vCreateTask(void);
/* Linux's persistent image is arriving: a frame of command 0 is being
 * parsed and its payload is not complete yet. */
bool Intercore_Control_bPersistentDataTransferOpen(void);

/* State 1, parser idle: the state at reset. */
void Intercore_Control_vResetState(void);

#endif
