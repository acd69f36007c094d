/*
 * Receives event words into one buffer and posts each to the task named at start, rearming
 * reception from both interrupt callbacks.
 */
#include "keybed/keybed_uart_link.h"

#include "keybed/event_word.h"
#include "port/port.h"
#include "scheduler/scheduler_core.h"
#include "system/trace_log.h"

static uint32_t uTaskPriority;
static uint32_t uTaskSignal;
static uint8_t uBufferUARTRx[KEYBED_EVENT_WORD_BYTES];

static void vStartReception(void) {
  if (Port_iKeybedUartReceive(uBufferUARTRx, sizeof uBufferUARTRx) != 0) {
    TraceLog_vError("Could not restart UART communication.\n");
  }
}

/* USART2 interrupt: the word goes to the task, the next one is received. */
static void vRxComplete(void) {
  (void)Sch_ePostEvent(uTaskPriority, uTaskSignal, KeybedEvent_uFromBytes(uBufferUARTRx));
  /* Only after the word has been copied out, since the next reception overwrites the same buffer. */
  vStartReception();
}

static void vRxError(uint32_t uErrorCode) {
  TraceLog_vError("UART error code 0x%08lx.\n", (unsigned long)uErrorCode);
  vStartReception();
}

static const PortKeybedUartCallbacks csCallbacksUart = {vRxComplete, vRxError};

void KeybedUartLink_vStart(uint32_t uPriority, uint32_t uSignal) {
  /* Stored before the callbacks are registered, because the receive callback reads both. */
  uTaskPriority = uPriority;
  uTaskSignal = uSignal;
  Port_vKeybedUartRegisterCallbacks(&csCallbacksUart);
  vStartReception();
}

/* Uses the task and signal saved by vStart, which must have run before. */
void KeybedUartLink_vRestart(void) {
  /* Initialisation is attempted only when de-initialisation returned 0; a failure is logged and
     reception is still tried. */
  if (Port_iKeybedUartDeInit() != 0 || Port_iKeybedUartInit() != 0) {
    TraceLog_vError("Unable to reinitialize UART.\n");
  }
  Port_vKeybedUartRegisterCallbacks(&csCallbacksUart);
  vStartReception();
}
