/* USART3 of the STM32MP1 side, for port_stm32mp1.c. */
#ifndef PORT_STM32MP1_UART_H
#define PORT_STM32MP1_UART_H

#include <stdint.h>

/* 31250 baud, 8N1, FIFO mode, receive and transmit. */
int32_t PortStm32mp1_iInitUsart3(void);
/* The USART3 interrupt. */
void PortStm32mp1_vServiceUsart3(void);

#endif
