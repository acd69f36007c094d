/*
 * Interrupt vector handlers. Each peripheral handler is wrapped so that the
 * scheduler knows which context runs and can measure it: its statistics
 * record is SCH_CTX_IRQ_FIRST + its PortIrq number.
 */
#ifndef STM32MP1XX_IT_H
#define STM32MP1XX_IT_H

void LPTIM2_IRQHandler(void);
void OTG_IRQHandler(void);
void I2C1_EV_IRQHandler(void);
void I2C1_ER_IRQHandler(void);
void DMA2_Stream6_IRQHandler(void);
void USART3_IRQHandler(void);
void USART2_IRQHandler(void);
void SPI1_IRQHandler(void);
void DMA2_Stream3_IRQHandler(void);
void SPI3_IRQHandler(void);
void SPI5_IRQHandler(void);
void DMA2_Stream0_IRQHandler(void);
void DMA2_Stream1_IRQHandler(void);
void IPCC_RX1_IRQHandler(void);
void IPCC_TX1_IRQHandler(void);
void LPTIM3_IRQHandler(void);
void RCC_WAKEUP_IRQHandler(void);

/* Clears a bus error or a stop flag that the I2C driver left set. Runs after
 * both I2C1 handlers. */
void vHandleErrorI2CCustom(void);

#endif
