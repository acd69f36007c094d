/* SPI3 and SPI5 of the STM32MP1 side (the LED driver chips), for
 * port_stm32mp1.c. */
#ifndef PORT_STM32MP1_SPI_H
#define PORT_STM32MP1_SPI_H

#include <stdint.h>

#include "port/port.h"

/* DMA2 and its request multiplexer. */
int32_t PortStm32mp1_iInitDma(void);
/* Master, 8-bit, mode 0, software chip selects; SPI3 at clock / 32 (pins
 * PC10-PC12), SPI5 at clock / 128 (PH6, PH7, PF9); transmit DMA. */
int32_t PortStm32mp1_iInitSpi(PortSpi eSpi);
/* The bus's SPI interrupt (end of a DMA transfer, errors) and its DMA
 * stream's interrupt (DMA errors). */
void PortStm32mp1_vServiceSpi(PortSpi eSpi);
void PortStm32mp1_vServiceSpiDma(PortSpi eSpi);

#endif
