/* The DIN sockets' UART (USART3) and its callbacks, shared by both tasks. */
#ifndef MIDI_JACK_UART_H
#define MIDI_JACK_UART_H

#include "port/port.h"

#define MIDI_JACK_UART PORT_UART_DIN

/* Receive complete, receive error and abort complete go to the input task,
 * transmit complete to the output ring. Registering twice is harmless. */
void MIDI_Jack_vRegisterUartCallbacks(void);

#endif
