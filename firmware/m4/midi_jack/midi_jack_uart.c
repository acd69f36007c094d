/*
 * Connects the DIN UART's events to both directions through one table, so whichever task
 * initialises first installs the other's handlers as well.
 */
#include "midi_jack/midi_jack_uart.h"

#include "midi_jack/midi_jack_in.h"
#include "midi_jack/midi_jack_out_ring.h"

void MIDI_Jack_vRegisterUartCallbacks(void) {
  static const PortUartCallbacks csCallbacks = {
      .pfRxComplete = MIDI_Jack_In_vRxCompleteCallback,
      .pfRxError = MIDI_Jack_In_vRxErrorCallback,
      .pfAbortComplete = MIDI_Jack_In_vAbortCompleteCallback,
      .pfTxComplete = MIDI_Jack_Out_vTxCompleteCallback,
  };
  Port_vUartRegisterCallbacks(MIDI_JACK_UART, &csCallbacks);
}
