/*
 * The K32's main coprocessor (GD32 at 0x19, reset line PA13, power-good
 * input PI8): it sends the key events as event words on USART2 and holds the
 * encoders, pedals and settings in registers. Its task (priority 14, 48
 * events) plays the event words as they come and borrows the bus every
 * 10 ms for one access: identity and supply states once, one pending
 * setting, or the control block (report 0x02) by DMA. A chip whose
 * heartbeats stop for 251 accesses, or that stops answering, is reset with
 * the bus held and its UART started again.
 */
#ifndef K32_MAIN_COPRO_H
#define K32_MAIN_COPRO_H

#include <stdint.h>

#include "scheduler/scheduler_core.h"

#define K32_MAIN_COPRO_PRIORITY 14u
#define K32_MAIN_COPRO_QUEUE_LENGTH 48u
#define K32_MAIN_COPRO_TICK_SLOT 1u
#define K32_MAIN_COPRO_ADDRESS 0x19u
/* Bus accesses without a heartbeat before the reset. */
#define K32_MAIN_COPRO_HEARTBEAT_TIMEOUT 250u

typedef enum {
  K32_MAIN_STATE_ERROR,
  K32_MAIN_STATE_CREATED,
  K32_MAIN_STATE_LISTEN,
  K32_MAIN_STATE_AWAIT_BUS,
  K32_MAIN_STATE_TRANSFER,
  K32_MAIN_STATE_RECEIVE,
  K32_MAIN_STATE_RESET_HOLD,
  K32_MAIN_STATE_RESET_RECOVER,
  K32_MAIN_STATE_COUNT
} K32MainState;

typedef enum {
  K32_MAIN_SIGNAL_INIT,
  K32_MAIN_SIGNAL_RESET,
  K32_MAIN_SIGNAL_TICK,
  K32_MAIN_SIGNAL_EVENT_WORD,
  K32_MAIN_SIGNAL_BUS_GRANTED,
  K32_MAIN_SIGNAL_TRANSFER_DONE,
  K32_MAIN_SIGNAL_RECEIVE_STARTED,
  K32_MAIN_SIGNAL_BUS_ERROR,
  K32_MAIN_SIGNAL_TIMEOUT,
  K32_MAIN_SIGNAL_IMPLEMENTATION_ERROR,
  K32_MAIN_SIGNAL_COUNT
} K32MainSignal;

extern uint32_t eStateK32MainCoproFSM;
extern const uint8_t caaK32MainCoproTransitions[K32_MAIN_STATE_COUNT][K32_MAIN_SIGNAL_COUNT];

void K32_Main_Copro_vCreateTask(void);
void vK32MainCoproFSMTask(SchEvent *psEvent);
void K32_Main_Copro_vResetState(void);
/* Bus accesses since the last heartbeat. */
uint32_t K32_Main_Copro_uGetHeartbeatCounter(void);

#endif
