/*
 * The event-word link on USART2 (the keybed controller's, on the K32 the
 * main coprocessor's): each received word is posted to the task that plays
 * it and the next one is received; a UART error restarts the reception at
 * once, so that key-up words are not lost until the next reset of the chip.
 */
#ifndef KEYBED_UART_LINK_H
#define KEYBED_UART_LINK_H

#include <stdint.h>

/* Words go to the task of uPriority with uSignal (the word as the value). */
void KeybedUartLink_vStart(uint32_t uPriority, uint32_t uSignal);
/* After a reset of the chip: the UART initialised again, reception started. */
void KeybedUartLink_vRestart(void);

#endif
