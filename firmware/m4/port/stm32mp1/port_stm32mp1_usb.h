/* The USB OTG HS controller of the STM32MP1 side (device mode, high-speed
 * PHY), for port_stm32mp1.c. */
#ifndef PORT_STM32MP1_USB_H
#define PORT_STM32MP1_USB_H

/* The controller's interrupt. */
void PortStm32mp1_vServiceUsb(void);

#endif
