/*
 * The STM32G071's registers that the chip side of kb_hal.h uses, written
 * from the reference manual's memory map, and the helpers its files share.
 * Only the cross build includes this header.
 */
#ifndef KB_G071_CHIP_H
#define KB_G071_CHIP_H

#include <stdbool.h>
#include <stdint.h>

#include "kb_hal.h"

#define G071_REG(uAddress) (*(volatile uint32_t *)(uAddress))

/* ---- Memory map ---- */
#define G071_TIM2 0x40000000u
#define G071_I2C1 0x40005400u
#define G071_PWR 0x40007000u
#define G071_LPTIM1 0x40007C00u
#define G071_UCPD1 0x4000A000u
#define G071_UCPD2 0x4000A400u
#define G071_SYSCFG 0x40010000u
#define G071_ADC 0x40012400u
#define G071_USART1 0x40013800u
#define G071_DMA1 0x40020000u
#define G071_DMAMUX1 0x40020800u
#define G071_RCC 0x40021000u
#define G071_FLASH 0x40022000u
#define G071_GPIOA 0x50000000u

/* ---- Reset and clock control ---- */
#define RCC_CR G071_REG(G071_RCC + 0x00u)
#define RCC_CFGR G071_REG(G071_RCC + 0x08u)
#define RCC_PLLCFGR G071_REG(G071_RCC + 0x0Cu)
#define RCC_IOPENR G071_REG(G071_RCC + 0x34u)
#define RCC_AHBENR G071_REG(G071_RCC + 0x38u)
#define RCC_APBENR1 G071_REG(G071_RCC + 0x3Cu)
#define RCC_APBENR2 G071_REG(G071_RCC + 0x40u)
#define RCC_CCIPR G071_REG(G071_RCC + 0x54u)

#define RCC_CR_HSION (1u << 8)
#define RCC_CR_HSIRDY (1u << 10)
#define RCC_CR_PLLON (1u << 24)
#define RCC_CR_PLLRDY (1u << 25)
#define RCC_CFGR_SW_MASK 0x7u
#define RCC_CFGR_SW_PLL 0x2u
#define RCC_CFGR_SWS_SHIFT 3u
#define RCC_PLLCFGR_SRC_HSI16 0x2u
#define RCC_PLLCFGR_M_SHIFT 4u
#define RCC_PLLCFGR_N_SHIFT 8u
#define RCC_PLLCFGR_REN (1u << 28)
#define RCC_PLLCFGR_R_SHIFT 29u

#define RCC_AHBENR_DMA1 (1u << 0)
#define RCC_APBENR1_TIM2 (1u << 0)
#define RCC_APBENR1_I2C1 (1u << 21)
#define RCC_APBENR1_UCPD1 (1u << 25)
#define RCC_APBENR1_UCPD2 (1u << 26)
#define RCC_APBENR1_PWR (1u << 28)
#define RCC_APBENR1_LPTIM1 (1u << 31)
#define RCC_APBENR2_SYSCFG (1u << 0)
#define RCC_APBENR2_USART1 (1u << 14)
#define RCC_APBENR2_ADC (1u << 20)

/* Kernel clock selections; 0 picks the peripheral clock (the system clock
 * for the ADC) for each of them. */
#define RCC_CCIPR_USART1SEL (0x3u << 0)
#define RCC_CCIPR_I2C1SEL (0x3u << 12)
#define RCC_CCIPR_LPTIM1SEL (0x3u << 18)
#define RCC_CCIPR_ADCSEL (0x3u << 30)

/* ---- Flash, power, system configuration ---- */
#define FLASH_ACR G071_REG(G071_FLASH + 0x00u)
#define FLASH_ACR_LATENCY_MASK 0x7u
#define FLASH_ACR_PRFTEN (1u << 8)

#define PWR_CR1 G071_REG(G071_PWR + 0x00u)
#define PWR_SR2 G071_REG(G071_PWR + 0x14u)
#define PWR_CR1_VOS_MASK (0x3u << 9)
#define PWR_CR1_VOS_RANGE1 (0x1u << 9)
#define PWR_SR2_VOSF (1u << 10)

#define SYSCFG_CFGR1 G071_REG(G071_SYSCFG + 0x00u)
#define SYSCFG_CFGR1_UCPD1_STROBE (1u << 9)
#define SYSCFG_CFGR1_UCPD2_STROBE (1u << 10)

/* ---- DMA ---- */
#define DMA1_ISR G071_REG(G071_DMA1 + 0x00u)
#define DMA1_IFCR G071_REG(G071_DMA1 + 0x04u)
#define DMA1_CCR(uChannel) G071_REG(G071_DMA1 + 0x08u + 0x14u * ((uChannel) - 1u))
#define DMA1_CNDTR(uChannel) G071_REG(G071_DMA1 + 0x0Cu + 0x14u * ((uChannel) - 1u))
#define DMA1_CPAR(uChannel) G071_REG(G071_DMA1 + 0x10u + 0x14u * ((uChannel) - 1u))
#define DMA1_CMAR(uChannel) G071_REG(G071_DMA1 + 0x14u + 0x14u * ((uChannel) - 1u))
#define DMAMUX1_CCR(uChannel) G071_REG(G071_DMAMUX1 + 0x04u * ((uChannel) - 1u))

#define DMA_CCR_EN (1u << 0)
#define DMA_CCR_TCIE (1u << 1)
#define DMA_CCR_TEIE (1u << 3)
#define DMA_CCR_DIR_FROM_MEMORY (1u << 4)
#define DMA_CCR_MINC (1u << 7)
#define DMA_CCR_PSIZE_16 (1u << 8)
#define DMA_CCR_MSIZE_16 (1u << 10)
#define DMA_FLAGS(uChannel) (0xFu << (4u * ((uChannel) - 1u)))
#define DMA_FLAG_TC(uChannel) (0x2u << (4u * ((uChannel) - 1u)))
#define DMA_FLAG_TE(uChannel) (0x8u << (4u * ((uChannel) - 1u)))

/* Channel assignment: channels 4 to 7 share one interrupt. */
#define G071_DMA_UART_TX 4u
#define G071_DMA_ADC 5u
#define G071_DMAREQ_ADC 5u
#define G071_DMAREQ_USART1_TX 51u

/* ---- Interrupts ---- */
#define G071_IRQ_UCPD1_2 8u
#define G071_IRQ_DMA1_CH1 9u
#define G071_IRQ_DMA1_CH2_3 10u
#define G071_IRQ_DMA1_CH4_7 11u
#define G071_IRQ_TIM6_DAC_LPTIM1 17u
#define G071_IRQ_I2C1 23u
#define G071_IRQ_USART1 27u

/* Enables an interrupt at a priority 0 (highest) to 3. */
void G071_vEnableIrq(uint32_t uIrq, uint32_t uPriority);

/* Busy-waits until (REG & uMask) == uValue; -1 after about a millisecond. */
int G071_iWaitFor(volatile uint32_t *puReg, uint32_t uMask, uint32_t uValue);

/* ---- GPIO ---- */
volatile uint32_t *G071_puGpio(Hal_ePort ePort);
void G071_vGpioConfigAlternate(Hal_ePort ePort, uint32_t uPin, uint32_t uFunction, bool bOpenDrain);

/* ---- Shared DMA interrupt (channels 4 to 7) ---- */
void G071_vUartDmaIrq(void);
void G071_vAdcDmaIrq(void);

/* ---- Interrupt handlers of the vector table ---- */
void G071_vSysTickIrq(void);
void G071_vDma1Ch4To7Irq(void);
void G071_vUsart1Irq(void);
void G071_vI2c1Irq(void);
void G071_vLptim1Irq(void);
void G071_vUcpdIrq(void);

#endif
