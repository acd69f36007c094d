/* Addresses and bits of the STM32MP1 registers the firmware touches itself. */
#ifndef BOARD_REGISTERS_H
#define BOARD_REGISTERS_H

/* RCC: peripheral clock enable of the MCU, APB4 (set register). */
#define BOARD_RCC_MC_APB4ENSETR 0x50000280u
#define BOARD_RCC_APB4_USBPHYEN (1u << 16)

/* USB PHY controller. */
#define BOARD_USBPHYC_PLL 0x5A006000u
#define BOARD_USBPHYC_MISC 0x5A006008u
#define BOARD_USBPHYC_TUNE2 0x5A00620Cu /* tuning word of the second port */
#define BOARD_USBPHYC_PLL_EN (1u << 16)
#define BOARD_USBPHYC_PLL_WORD 0xD000003Cu
#define BOARD_USBPHYC_TUNE2_WORD 0x0B77018Fu

/* I2C1 interrupt status and clear registers. */
#define BOARD_I2C1_ISR 0x40012018u
#define BOARD_I2C1_ICR 0x4001201Cu
#define BOARD_I2C_FLAG_STOPF (1u << 5)
#define BOARD_I2C_FLAG_BERR (1u << 8)

#endif
