/* The STM32MP1 side of the port's SPI1: blocking reads by polling, reads by
 * DMA ending in the DMA stream's interrupt. */
#include "port/stm32mp1/port_stm32mp1_spi1.h"

#include <stdbool.h>
#include <stddef.h>

#include "port/port.h"
#include "port/stm32mp1/port_stm32mp1_pins.h"
#include "port/stm32mp1/stm32mp1_registers.h"

/* Reads bytes over SPI1 as a receive-only master, either by polling or by DMA. Both ways start the
   clock with vStart and shut the peripheral down with vStop. A DMA read ends in vEnd, reached from
   the DMA stream's interrupt on completion or error and from the SPI interrupt on an overrun;
   whichever comes first clears bDmaBusy, and the other then finds nothing to do. The DMA2 and
   DMAMUX clocks must be on before PortStm32mp1_iInitSpi1, which sets the request but does not
   enable them. */
#define SPI1_REG(offset) STM32MP1_REG(STM32MP1_SPI1 + (offset))
#define DMA_REG(offset) \
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_STREAM0 + STM32MP1_DMA_STREAM_STEP * SPI1_DMA_STREAM + (offset))

#define SPI1_DMA_STREAM 3u
#define SPI1_DMA_FLAG_SHIFT 22u /* stream 3 in LISR/LIFCR */
#define SPI1_DMA_REQUEST 37u
#define SPI1_BAUD_DIVIDER 4u    /* clock / 32 */
#define SPI1_CR1_IDLE (STM32MP1_SPI_CR1_SSI)

static PortSpi1Callbacks sCallbacks;
/* Refuses a second read while one runs, and lets the handlers ignore an interrupt that arrives
   after the read has ended. */
static volatile bool bDmaBusy;

int32_t PortStm32mp1_iInitSpi1(void) {
  STM32MP1_REG(STM32MP1_RCC_MC_APB2ENSETR) = STM32MP1_RCC_APB2_SPI1EN;
  /* PZ0, PZ1, PZ3: alternate function 5, push-pull, no pull, speed 0. */
  static const PortStm32mp1Pin casPins[] = {{'Z', 0, 5, 0, 0, 0}, {'Z', 1, 5, 0, 0, 0}, {'Z', 3, 5, 0, 0, 0}};
  PortStm32mp1_vSetPins(casPins, PORT_STM32MP1_PIN_COUNT(casPins));
  /* The configuration registers accept writes only while SPE is clear. */
  SPI1_REG(STM32MP1_SPI_CR1) = 0;
  SPI1_REG(STM32MP1_SPI_CFG1) = SPI1_BAUD_DIVIDER << STM32MP1_SPI_CFG1_MBR_SHIFT | STM32MP1_SPI_CFG1_8BIT;
  SPI1_REG(STM32MP1_SPI_CFG2) = STM32MP1_SPI_CFG2_MASTER | STM32MP1_SPI_CFG2_COMM_RX | STM32MP1_SPI_CFG2_SSOE |
                                STM32MP1_SPI_CFG2_SSOM | STM32MP1_SPI_CFG2_SSIOP | STM32MP1_SPI_CFG2_MSSI_8;
  /* DMAMUX channels 8 to 15 feed DMA2's streams 0 to 7, so stream 3 is channel 11, at offset 44. */
  STM32MP1_REG(STM32MP1_DMAMUX1 + 4u * (8u + SPI1_DMA_STREAM)) = SPI1_DMA_REQUEST;
  return 0;
}

void Port_vSpi1RegisterCallbacks(const PortSpi1Callbacks *psCallbacks) { sCallbacks = *psCallbacks; }

/* Clears SPE before touching CFG1, which is locked while the peripheral is enabled. */
static void vStop(void) {
  SPI1_REG(STM32MP1_SPI_IER) = 0;
  SPI1_REG(STM32MP1_SPI_IFCR) = STM32MP1_SPI_IFCR_ALL;
  SPI1_REG(STM32MP1_SPI_CR1) = SPI1_CR1_IDLE;
  SPI1_REG(STM32MP1_SPI_CFG1) &= ~STM32MP1_SPI_CFG1_RXDMAEN;
}

/* In receive-only mode CSTART alone sets the clock going, for the uLength frames in CR2; nothing
   is written to TXDR. Whatever takes the bytes must therefore be ready before this call. */
static void vStart(uint32_t uLength) {
  SPI1_REG(STM32MP1_SPI_CR2) = uLength;
  SPI1_REG(STM32MP1_SPI_CR1) = SPI1_CR1_IDLE | STM32MP1_SPI_CR1_SPE;
  SPI1_REG(STM32MP1_SPI_CR1) = SPI1_CR1_IDLE | STM32MP1_SPI_CR1_SPE | STM32MP1_SPI_CR1_CSTART;
}

/* Returns 0 when done, 1 when refused, 3 on a time-out; after a time-out the bytes received so far
   are already in puBytes. The limit covers the whole read. */
int32_t Port_iSpi1Receive(uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs) {
  if (bDmaBusy || uLength == 0u || uLength > 0xFFFFu) {
    return 1;
  }
  vStart(uLength);
  uint32_t uStart = Port_uGetTickMs();
  int32_t iResult = 0;
  for (uint32_t i = 0; i < uLength && iResult == 0; i++) {
    while ((SPI1_REG(STM32MP1_SPI_SR) & STM32MP1_SPI_SR_RXP) == 0u) {
      if (Port_uGetTickMs() - uStart > uTimeoutMs) {
        iResult = 3;
        break;
      }
    }
    if (iResult == 0) {
      puBytes[i] = *(volatile uint8_t *)(STM32MP1_SPI1 + STM32MP1_SPI_RXDR);
    }
  }
  vStop();
  return iResult;
}

/* The DMA writes into puBytes after this returns, so the buffer must stay valid until one of the
   callbacks runs. */
int32_t Port_iSpi1ReceiveDma(uint8_t *puBytes, uint32_t uLength) {
  if (bDmaBusy || uLength == 0u || uLength > 0xFFFFu) {
    return 1;
  }
  bDmaBusy = true;
  DMA_REG(STM32MP1_DMA_SxCR) = 0;
  /* The stream's registers may be changed only after EN reads zero. */
  while ((DMA_REG(STM32MP1_DMA_SxCR) & STM32MP1_DMA_SxCR_EN) != 0u) {
  }
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_LIFCR) = STM32MP1_DMA_STREAM_FLAGS << SPI1_DMA_FLAG_SHIFT;
  DMA_REG(STM32MP1_DMA_SxPAR) = STM32MP1_SPI1 + STM32MP1_SPI_RXDR;
  DMA_REG(STM32MP1_DMA_SxM0AR) = (uint32_t)(uintptr_t)puBytes;
  DMA_REG(STM32MP1_DMA_SxNDTR) = uLength;
  DMA_REG(STM32MP1_DMA_SxFCR) = STM32MP1_DMA_SxFCR_DMDIS | STM32MP1_DMA_SxFCR_FTH_QUARTER;
  /* No direction bit means peripheral to memory. Completion can be taken from the DMA here, since
     it is flagged once the last bytes have left the DMA's FIFO for memory. */
  DMA_REG(STM32MP1_DMA_SxCR) =
      STM32MP1_DMA_SxCR_MINC | STM32MP1_DMA_SxCR_TCIE | STM32MP1_DMA_SxCR_TEIE | STM32MP1_DMA_SxCR_EN;
  SPI1_REG(STM32MP1_SPI_CFG1) |= STM32MP1_SPI_CFG1_RXDMAEN;
  SPI1_REG(STM32MP1_SPI_IER) = STM32MP1_SPI_IER_OVRIE;
  /* Comes last: bytes start arriving at once, and the stream and its request must already be on. */
  vStart(uLength);
  return 0;
}

/* uError 0 means success. bDmaBusy is cleared before the callback, so the callback may start the
   next read. */
static void vEnd(uint32_t uError) {
  DMA_REG(STM32MP1_DMA_SxCR) = 0;
  vStop();
  bDmaBusy = false;
  if (uError != 0u) {
    if (sCallbacks.pfError != NULL) {
      sCallbacks.pfError(uError);
    }
  } else if (sCallbacks.pfRxComplete != NULL) {
    sCallbacks.pfRxComplete();
  }
}

void PortStm32mp1_vServiceSpi1(void) {
  uint32_t uStatus = SPI1_REG(STM32MP1_SPI_SR) & SPI1_REG(STM32MP1_SPI_IER);
  /* The value passed on holds SPI status bits, whereas PortStm32mp1_vServiceSpi1Dma passes DMA
     stream flags to the same callback. */
  if ((uStatus & STM32MP1_SPI_SR_OVR) != 0u && bDmaBusy) {
    vEnd(uStatus);
  }
}

void PortStm32mp1_vServiceSpi1Dma(void) {
  uint32_t uFlags =
      (STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_LISR) >> SPI1_DMA_FLAG_SHIFT) & STM32MP1_DMA_STREAM_FLAGS;
  /* Cleared even when no read is running, or the interrupt would keep coming back. */
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_LIFCR) = uFlags << SPI1_DMA_FLAG_SHIFT;
  if (!bDmaBusy) {
    return;
  }
  /* An error wins over a completion flagged in the same pass. */
  if ((uFlags & STM32MP1_DMA_FLAG_TEIF) != 0u) {
    vEnd(uFlags);
  } else if ((uFlags & STM32MP1_DMA_FLAG_TCIF) != 0u) {
    vEnd(0);
  }
}
