/* Interrupt lines a driver turns off when it returns its peripheral to the
 * reset state, and on again when it sets it up anew. */
#ifndef PORT_STM32MP1_IRQ_H
#define PORT_STM32MP1_IRQ_H

#include "port/port.h"

void PortStm32mp1_vDisableIrq(PortIrq eIrq);
/* Enables the line at the priority main gave it; nothing before main
 * enabled it. */
void PortStm32mp1_vRestoreIrq(PortIrq eIrq);

#endif
