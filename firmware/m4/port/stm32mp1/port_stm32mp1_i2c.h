/* I2C1 of the STM32MP1 side (the control coprocessors' bus), for
 * port_stm32mp1.c. */
#ifndef PORT_STM32MP1_I2C_H
#define PORT_STM32MP1_I2C_H

#include <stdint.h>

/* Clock, pins PF14/PF15 and the receive DMA's request; the bus itself is set
 * up by Port_iI2cInit. */
int32_t PortStm32mp1_iInitI2c1(void);
/* The event and error interrupts, and DMA2 stream 6 (the receive DMA). */
void PortStm32mp1_vServiceI2c1(void);
void PortStm32mp1_vServiceI2c1Dma(void);

#endif
