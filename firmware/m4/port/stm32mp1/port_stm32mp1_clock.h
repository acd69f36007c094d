/* Kernel clocks of the STM32MP1 side, for port_stm32mp1.c. */
#ifndef PORT_STM32MP1_CLOCK_H
#define PORT_STM32MP1_CLOCK_H

#include <stdint.h>

#include "port/port.h"

/* Selects the peripheral's kernel clock once the engineering boot has set
 * the clock tree; in normal boot Linux has chosen them and nothing is
 * written. 0 on success or when the peripheral has no kernel clock, -1 when
 * the selection does not hold. */
int32_t PortStm32mp1_iSelectKernelClock(PortPeripheral ePeripheral);

#endif
