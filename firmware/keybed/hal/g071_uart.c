/* Chip side: the event UART (USART1, single-wire on PB6) sending by DMA. */
#include "g071_chip.h"

#define USART1_CR1 G071_REG(G071_USART1 + 0x00u)
#define USART1_CR2 G071_REG(G071_USART1 + 0x04u)
#define USART1_CR3 G071_REG(G071_USART1 + 0x08u)
#define USART1_BRR G071_REG(G071_USART1 + 0x0Cu)
#define USART1_ISR G071_REG(G071_USART1 + 0x1Cu)
#define USART1_ICR G071_REG(G071_USART1 + 0x20u)
#define USART1_TDR_ADDRESS (G071_USART1 + 0x28u)
#define USART_CR1_UE (1u << 0)
#define USART_CR1_TE (1u << 3)
#define USART_CR1_TCIE (1u << 6)
#define USART_CR1_FIFOEN (1u << 29)
#define USART_CR3_HDSEL (1u << 3)
#define USART_CR3_DMAT (1u << 7)
#define USART_ISR_TC (1u << 6)
#define USART_ISR_TEACK (1u << 21)
#define USART_ICR_TCCF (1u << 6)

#define PCLK_HZ 64000000u
#define UART_PIN 6u
#define UART_AF 0u

#define CH G071_DMA_UART_TX

/* Set when a transmission is accepted, cleared in interrupts once it has ended or failed; volatile
   so that the main loop sees the change. */
static volatile bool bBusy;

int Hal_iUartInit(uint32_t uBaud)
{
    RCC_CCIPR &= ~RCC_CCIPR_USART1SEL;
    RCC_APBENR2 |= RCC_APBENR2_USART1;
    G071_vGpioConfigAlternate(HAL_PORT_B, UART_PIN, UART_AF, false);

    /* Baud rate, stop bits and half-duplex mode can be set only while the UART is disabled. */
    USART1_CR1 = 0;
    /* The division truncates: 115200 baud gives 555, which is really about 115315 baud. uBaud must
       not be 0. */
    USART1_BRR = PCLK_HZ / uBaud; /* 16-times oversampling */
    USART1_CR2 = 0;               /* one stop bit */
    /* Half-duplex, DMA transmit, FIFO thresholds at one eighth (0). */
    USART1_CR3 = USART_CR3_HDSEL | USART_CR3_DMAT;
    USART1_CR1 = USART_CR1_FIFOEN | USART_CR1_TE | USART_CR1_UE;
    if (G071_iWaitFor(&USART1_ISR, USART_ISR_TEACK, USART_ISR_TEACK) != 0) {
        return -1;
    }

    DMAMUX1_CCR(CH) = G071_DMAREQ_USART1_TX;
    DMA1_CPAR(CH) = USART1_TDR_ADDRESS;
    DMA1_CCR(CH) = DMA_CCR_DIR_FROM_MEMORY | DMA_CCR_MINC | DMA_CCR_TCIE | DMA_CCR_TEIE;
    G071_vEnableIrq(G071_IRQ_USART1, 0u);
    bBusy = false;
    return 0;
}

int Hal_iUartTransmitDma(const void *pvData, uint32_t uBytes)
{
    /* Testing and then setting needs no interrupt lock, because interrupts only ever clear bBusy. */
    if (bBusy) {
        return -1;
    }
    bBusy = true;
    /* Address and count can be written only while the channel is off. The count register has 16
       bits, so uBytes must not exceed 65535. */
    DMA1_CCR(CH) &= ~DMA_CCR_EN;
    DMA1_IFCR = DMA_FLAGS(CH);
    DMA1_CMAR(CH) = (uint32_t)(uintptr_t)pvData;
    DMA1_CNDTR(CH) = uBytes;
    /* A completion flag left from earlier would make the UART interrupt report the end too soon. */
    USART1_ICR = USART_ICR_TCCF;
    DMA1_CCR(CH) |= DMA_CCR_EN;
    return 0;
}

bool Hal_bUartTxBusy(void) { return bBusy; }

/* The DMA has handed over the last byte; the UART interrupt waits for it to
 * leave the line. */
void G071_vUartDmaIrq(void)
{
    const uint32_t uFlags = DMA1_ISR;
    /* After a transfer error the rest of the message is given up, and the UART is free at once. */
    if (uFlags & DMA_FLAG_TE(CH)) {
        DMA1_IFCR = DMA_FLAGS(CH);
        DMA1_CCR(CH) &= ~DMA_CCR_EN;
        bBusy = false;
    } else if (uFlags & DMA_FLAG_TC(CH)) {
        DMA1_IFCR = DMA_FLAGS(CH);
        DMA1_CCR(CH) &= ~DMA_CCR_EN;
        /* Enabled only now, because a gap between bytes could otherwise pass for the end of the
           message. */
        USART1_CR1 |= USART_CR1_TCIE;
    }
}

void G071_vUsart1Irq(void)
{
    if (USART1_ISR & USART_ISR_TC) {
        USART1_ICR = USART_ICR_TCCF;
        /* Off until the next DMA completion, so that an idle line raises no interrupts. */
        USART1_CR1 &= ~USART_CR1_TCIE;
        bBusy = false;
    }
}
