/* USART2 of the STM32MP1 side, for port_stm32mp1.c. */
#ifndef PORT_STM32MP1_USART2_H
#define PORT_STM32MP1_USART2_H

#include <stdint.h>

/* The USART2 interrupt. */
void PortStm32mp1_vServiceUsart2(void);

#endif
