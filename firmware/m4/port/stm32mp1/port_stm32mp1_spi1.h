/* SPI1 of the STM32MP1 side (the button shift registers), for
 * port_stm32mp1.c. */
#ifndef PORT_STM32MP1_SPI1_H
#define PORT_STM32MP1_SPI1_H

#include <stdint.h>

/* Master, receive only, 8-bit, mode 0, hardware chip select (active high,
 * pulsed, 8 clocks before the data), clock / 32; pins PZ0, PZ1, PZ3; receive
 * DMA on DMA2 stream 3. */
int32_t PortStm32mp1_iInitSpi1(void);
/* The SPI1 interrupt (overrun) and DMA2 stream 3 (end of a read, errors). */
void PortStm32mp1_vServiceSpi1(void);
void PortStm32mp1_vServiceSpi1Dma(void);

#endif
