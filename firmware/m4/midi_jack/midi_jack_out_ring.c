#include "midi_jack/midi_jack_out_ring.h"

#include <stdbool.h>

#include "midi_jack/midi_jack_out_fsm.h"
#include "midi_jack/midi_jack_uart.h"
#include "system/trace_log.h"
#include "system/utils_mem.h"

static uint8_t asBufferMidiJackOut[MIDI_JACK_OUT_RING_SIZE];
/* Unsent bytes: [read, write) while write >= read, else [read, top) and
 * [0, write). read == write: empty. */
static uint32_t uIndexWrite;
static uint32_t uIndexRead;
static uint32_t uIndexTop;
/* The chunk in the UART's hands. */
static uint32_t uLengthInFlight;
/* After an overrun the task has stopped: the ring drains by itself, chunk
 * after chunk, and then the task starts again. */
static bool bDraining;

void MIDI_Jack_Out_vResetRing(void) {
  uIndexWrite = 0;
  uIndexRead = 0;
  uIndexTop = 0;
  uLengthInFlight = 0;
  bDraining = false;
}

static bool bWrapped(void) { return uIndexWrite < uIndexRead; }

static uint32_t uWaitingLocked(void) {
  return bWrapped() ? (uIndexTop - uIndexRead) + uIndexWrite : uIndexWrite - uIndexRead;
}

uint32_t MIDI_Jack_Out_uGetBytesWaiting(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uWaiting = uWaitingLocked();
  Port_vIrqRestore(uMask);
  return uWaiting;
}

int32_t MIDI_Jack_Out_eGetStatusBuffer(void) {
  return MIDI_Jack_Out_uGetBytesWaiting() > MIDI_JACK_OUT_RING_BUSY_LEVEL ? 1 : 0;
}

int32_t MIDI_Jack_Out_iAppend(const uint8_t *puBytes, uint32_t uLength) {
  uint32_t uMask = Port_uIrqSaveDisable();
  bool bWasEmpty = uIndexRead == uIndexWrite;
  bool bFits;
  if (bWrapped()) {
    bFits = uIndexWrite + uLength < uIndexRead;
  } else if (uIndexWrite + uLength <= MIDI_JACK_OUT_RING_SIZE) {
    bFits = true;
  } else {
    bFits = uLength < uIndexRead; /* at the start, short of the unsent bytes */
    if (bFits) {
      uIndexTop = uIndexWrite;
      uIndexWrite = 0;
    }
  }
  if (bFits) {
    (void)UTILS_MEM_vCopyFast(&asBufferMidiJackOut[uIndexWrite], puBytes, uLength);
    uIndexWrite += uLength;
    if (!bWrapped() && uIndexWrite > uIndexTop) {
      uIndexTop = uIndexWrite;
    }
  }
  Port_vIrqRestore(uMask);
  if (!bFits) {
    TraceLog_vError("%s: Buffer overrun.\n", "vCallbackMsgTxReady");
    bDraining = true;
    (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, MIDI_JACK_OUT_SIGNAL_ERROR, 0);
    (void)MIDI_Jack_Out_iSendNextChunk();
    return 1;
  }
  if (bWasEmpty) {
    (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, MIDI_JACK_OUT_SIGNAL_DATA_READY, 0);
  }
  return 0;
}

int32_t MIDI_Jack_Out_iSendNextChunk(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  if (uLengthInFlight != 0u) {
    Port_vIrqRestore(uMask);
    return 0; /* its completion sends the next one */
  }
  uint32_t uEnd = uIndexWrite;
  if (bWrapped()) {
    if (uIndexRead == uIndexTop) {
      uIndexRead = 0;
    } else {
      uEnd = uIndexTop;
    }
  }
  uint32_t uStart = uIndexRead;
  uLengthInFlight = uEnd - uStart;
  Port_vIrqRestore(uMask);
  if (uLengthInFlight == 0u) {
    return MIDI_JACK_OUT_NOTHING_WAITING;
  }
  int32_t iResult = Port_iUartTransmit(MIDI_JACK_UART, &asBufferMidiJackOut[uStart], uLengthInFlight);
  if (iResult != 0) {
    TraceLog_vError("%s: Transmission start failed. Attempted length: %ld.\n", "MIDI_Jack_Out_vSendBuffer",
                    (long)uLengthInFlight);
    uLengthInFlight = 0;
    (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, MIDI_JACK_OUT_SIGNAL_ERROR, 0);
  }
  return iResult;
}

void MIDI_Jack_Out_vTxCompleteCallback(uint32_t uBytesSent) {
  if (!bDraining) {
    (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, MIDI_JACK_OUT_SIGNAL_TRANSMITTED, 0);
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  uIndexRead += uBytesSent;
  uLengthInFlight = 0;
  uint32_t uWaiting = uWaitingLocked();
  bool bWasDraining = bDraining;
  if (bDraining && uWaiting == 0u) {
    /* The restart is queued before any append can find the ring empty and
     * queue its data-ready event behind it. */
    bDraining = false;
    MIDI_Jack_Out_vRecover();
  }
  Port_vIrqRestore(uMask);
  if (bWasDraining) {
    if (uWaiting != 0u) {
      (void)MIDI_Jack_Out_iSendNextChunk();
    }
    return;
  }
  if (uWaiting != 0u) {
    (void)Sch_ePostEvent(MIDI_JACK_OUT_PRIORITY, MIDI_JACK_OUT_SIGNAL_DATA_READY, 0);
  }
}
