/*
 * Receives the DIN input one byte at a time, with the task itself arming each reception. The UART
 * callbacks only post events, so parsing happens in the task and not in the interrupt. The init
 * event sets up the callbacks and the converter, then arms the first byte; after that each byte
 * event arms the next one and hands its value to the converter, whose output goes to the routing
 * hub. A receive error aborts reception, and the abort's completion arms it again.
 */
#include "midi_jack/midi_jack_in.h"

#include "midi/midi1_to_ump.h"
#include "midi_jack/midi_jack_uart.h"
#include "routing/routing_midi.h"
#include "system/error_handler.h"
#include "system/trace_log.h"

static Midi1ToUmp sMidiJackInConverter;
static SchEvent asQueueMidiJackIn[MIDI_JACK_IN_QUEUE_LENGTH];

static void vStartReceiving(void) {
  int32_t iResult = Port_iUartReceiveByte(MIDI_JACK_UART);
  if (iResult != 0) {
    TraceLog_vError("MIDI Jack IN: Start failed with code %d\n", (int)iResult);
  }
}

void MIDI_Jack_In_vTask(SchEvent *psEvent) {
  switch (psEvent->uSignal) {
    case SCH_SIGNAL_INIT:
      MIDI_Jack_vRegisterUartCallbacks();
      (void)MIDI1_TO_UMP_eInit(&sMidiJackInConverter, UMP_GROUP_DIN_IN);
      (void)MIDI1_TO_UMP_eRegisterCallback(&sMidiJackInConverter, ROUTING_MIDI_eJackExtRx);
      vStartReceiving();
      break;
    case MIDI_JACK_IN_SIGNAL_BYTE:
      /* The byte travels in the event, so the next reception can be armed before this one is
         parsed, and parsing time does not delay it. */
      vStartReceiving();
      (void)MIDI1_TO_UMP_eConvertStream(&sMidiJackInConverter, (uint8_t)psEvent->uValue);
      break;
    case MIDI_JACK_IN_SIGNAL_ERROR:
      TraceLog_vError("MIDI Jack IN: USART Error 0x%08lx. Aborting Rx...\n", (unsigned long)psEvent->uValue);
      (void)Port_iUartAbortReceive(MIDI_JACK_UART);
      break;
    case MIDI_JACK_IN_SIGNAL_ABORT_COMPLETE:
      TraceLog_vWarn("Abort complete. Restarting Rx...\n");
      vStartReceiving();
      break;
    default:
      break;
  }
}

void MIDI_Jack_In_vCreateTask(void) {
  if (Sch_eCreateTask(MIDI_Jack_In_vTask, MIDI_JACK_IN_PRIORITY, asQueueMidiJackIn, MIDI_JACK_IN_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, MIDI_JACK_UART) != SCH_OK) {
    Error_Handler();
  }
}

void MIDI_Jack_In_vRxCompleteCallback(uint8_t uByte) {
  (void)Sch_ePostEvent(MIDI_JACK_IN_PRIORITY, MIDI_JACK_IN_SIGNAL_BYTE, uByte);
}

void MIDI_Jack_In_vRxErrorCallback(uint32_t uErrorCode) {
  (void)Sch_ePostEvent(MIDI_JACK_IN_PRIORITY, MIDI_JACK_IN_SIGNAL_ERROR, uErrorCode);
}

void MIDI_Jack_In_vAbortCompleteCallback(void) {
  (void)Sch_ePostEvent(MIDI_JACK_IN_PRIORITY, MIDI_JACK_IN_SIGNAL_ABORT_COMPLETE, 0);
}
