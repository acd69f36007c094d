/*
 * The keybed controller's task (STM32G0 at 0x32, event words on USART2):
 * plays the keys while it listens, awaits or uses the I2C bus; writes the
 * controller's registers, reads its identity and keybed test through the
 * arbiter; watches its heartbeat and resets it (line PI6) with the bus held
 * when the heartbeats stop or the controller stops answering.
 */
#ifndef KEYBED_COPRO_FSM_H
#define KEYBED_COPRO_FSM_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define KEYBED_COPRO_PRIORITY 13u
#define KEYBED_COPRO_QUEUE_LENGTH 32u
#define KEYBED_COPRO_TICK_SLOT 6u
#define KEYBED_COPRO_ADDRESS 0x32u
/* Ticks without a heartbeat: the 252nd starts the reset. */
#define KEYBED_HEARTBEAT_TIMEOUT 250u

typedef enum {
  KEYBED_STATE_ERROR,
  KEYBED_STATE_CREATED,
  KEYBED_STATE_LISTEN,
  KEYBED_STATE_AWAIT_BUS,
  KEYBED_STATE_TRANSFER,
  KEYBED_STATE_AWAIT_BUS_FOR_RESET,
  KEYBED_STATE_RESET_HOLD,
  KEYBED_STATE_RESET_RECOVER,
  KEYBED_STATE_COUNT
} KeybedState;

typedef enum {
  KEYBED_SIGNAL_INIT,
  KEYBED_SIGNAL_RESET,
  KEYBED_SIGNAL_TICK,
  KEYBED_SIGNAL_EVENT_WORD, /* the value is the word */
  KEYBED_SIGNAL_I2C_WORK,
  KEYBED_SIGNAL_BUS_GRANTED,
  KEYBED_SIGNAL_TRANSFER_DONE,
  KEYBED_SIGNAL_BUS_ERROR,
  KEYBED_SIGNAL_TIMEOUT,
  KEYBED_SIGNAL_IMPLEMENTATION_ERROR,
  KEYBED_SIGNAL_COUNT
} KeybedSignal;

extern uint32_t eStateKeybedCoproFSM;

void Keybed_Copro_vCreateTask(void);
void vKeybedCoproFSMTask(SchEvent *psEvent);
void Keybed_Copro_FSM_vResetState(void);

#endif
