/* The STM32MP1 side of the port's SPI buses: blocking transfers by polling,
 * frames by DMA with the end of transfer reported in the SPI interrupt. */
#include "port/stm32mp1/port_stm32mp1_spi.h"

#include <stdbool.h>
#include <stddef.h>

#include "port/stm32mp1/port_stm32mp1_pins.h"
#include "port/stm32mp1/stm32mp1_registers.h"

/* Runs the two SPI masters through casBuses, a table of per-bus constants, so one set of functions
   serves both. A blocking transfer polls the status register and moves one byte at a time; a DMA
   transfer returns at once and ends in PortStm32mp1_vServiceSpi, which frees the bus and then
   calls back. abDmaBusy ties the two together: while it is set for a bus, both kinds of transfer
   are refused with 1. PortStm32mp1_iInitDma has to come before PortStm32mp1_iInitSpi, which writes
   a DMAMUX register that needs the clock enabled there. After an error in a DMA transfer the bus
   stays busy until Port_iSpiAbort is called. */
#define SPI_REG(eSpi, offset) STM32MP1_REG(casBuses[eSpi].uBase + (offset))
#define DMA_STREAM_REG(eSpi, offset) \
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_STREAM0 + STM32MP1_DMA_STREAM_STEP * casBuses[eSpi].uStream + (offset))

typedef struct {
  uint32_t uBase;
  uint32_t uStream;      /* DMA2 stream of the transmit DMA */
  uint32_t uFlagShift;   /* of the stream's flags in LISR/LIFCR */
  uint32_t uRequest;     /* DMAMUX request */
  /* 4 gives clock / 2^5 = clock / 32, 6 gives clock / 2^7 = clock / 128. */
  uint32_t uBaudDivider; /* MBR: clock / 2^(MBR + 1) */
} SpiBus;

static const SpiBus casBuses[PORT_SPI_COUNT] = {
    [PORT_SPI3] = {STM32MP1_SPI3, 1u, 6u, 62u, 4u},
    [PORT_SPI5] = {STM32MP1_SPI5, 0u, 0u, 86u, 6u},
};

static PortSpiCallbacks sCallbacks;
/* Set when a DMA transfer starts; cleared by the SPI interrupt or by an abort, hence volatile. */
static volatile bool abDmaBusy[PORT_SPI_COUNT];

/* Push-pull, no pull, speed 0: SPI3 on PC10..PC12 (alternate function 6),
 * SPI5 on PH6, PH7 and PF9 (alternate function 5). */
static const PortStm32mp1Pin casPinsSpi3[] = {{'C', 10, 6, 0, 0, 0}, {'C', 11, 6, 0, 0, 0}, {'C', 12, 6, 0, 0, 0}};
static const PortStm32mp1Pin casPinsSpi5[] = {{'H', 6, 5, 0, 0, 0}, {'H', 7, 5, 0, 0, 0}, {'F', 9, 5, 0, 0, 0}};

int32_t PortStm32mp1_iInitDma(void) {
  /* The ENSETR registers act on the ones written and ignore the zeros, so a plain assignment
     leaves the other clocks as they are. */
  STM32MP1_REG(STM32MP1_RCC_MC_AHB2ENSETR) = STM32MP1_RCC_AHB2_DMA2EN | STM32MP1_RCC_AHB2_DMAMUXEN;
  return 0;
}

/* eSpi is not range-checked here and indexes casBuses, so it must be PORT_SPI3 or PORT_SPI5. */
int32_t PortStm32mp1_iInitSpi(PortSpi eSpi) {
  if (eSpi == PORT_SPI3) {
    STM32MP1_REG(STM32MP1_RCC_MC_APB1ENSETR) = STM32MP1_RCC_APB1_SPI3EN;
    PortStm32mp1_vSetPins(casPinsSpi3, PORT_STM32MP1_PIN_COUNT(casPinsSpi3));
  } else {
    STM32MP1_REG(STM32MP1_RCC_MC_APB2ENSETR) = STM32MP1_RCC_APB2_SPI5EN;
    PortStm32mp1_vSetPins(casPinsSpi5, PORT_STM32MP1_PIN_COUNT(casPinsSpi5));
  }
  /* CFG1 and CFG2 are write-protected while SPE is set, so the peripheral goes off before they are
     written. */
  SPI_REG(eSpi, STM32MP1_SPI_CR1) = 0;
  SPI_REG(eSpi, STM32MP1_SPI_CFG1) = casBuses[eSpi].uBaudDivider << STM32MP1_SPI_CFG1_MBR_SHIFT | STM32MP1_SPI_CFG1_8BIT;
  /* AFCNTR keeps the pins driven by the SPI while SPE is clear, as it is between transfers;
     otherwise the clock line would float there. */
  SPI_REG(eSpi, STM32MP1_SPI_CFG2) =
      STM32MP1_SPI_CFG2_AFCNTR | STM32MP1_SPI_CFG2_SSM | STM32MP1_SPI_CFG2_MASTER;
  /* With software chip select, SSI stands in for the select input. A master that sees it low
     raises a mode fault, so every later write of CR1 carries SSI too. */
  SPI_REG(eSpi, STM32MP1_SPI_CR1) = STM32MP1_SPI_CR1_SSI;
  /* The stream's request: DMAMUX channel 8 + stream for DMA2. */
  STM32MP1_REG(STM32MP1_DMAMUX1 + 4u * (8u + casBuses[eSpi].uStream)) = casBuses[eSpi].uRequest;
  return 0;
}

/* The structure is copied, so the caller's need not outlive the call. Single callbacks may be
   NULL; psCallbacks itself may not. */
void Port_vSpiRegisterCallbacks(const PortSpiCallbacks *psCallbacks) { sCallbacks = *psCallbacks; }

/* Common end of blocking, DMA and aborted transfers. TXDMAEN goes last because CFG1 can be written
   again only once SPE is clear. */
static void vStop(PortSpi eSpi) {
  SPI_REG(eSpi, STM32MP1_SPI_IER) = 0;
  SPI_REG(eSpi, STM32MP1_SPI_IFCR) = STM32MP1_SPI_IFCR_ALL;
  SPI_REG(eSpi, STM32MP1_SPI_CR1) = STM32MP1_SPI_CR1_SSI;
  SPI_REG(eSpi, STM32MP1_SPI_CFG1) &= ~STM32MP1_SPI_CFG1_TXDMAEN;
}

/* Returns 0 when done, 1 when refused, 3 on a time-out. uTimeoutMs covers the whole transfer, not
   each byte. */
int32_t Port_iSpiTransmitReceive(PortSpi eSpi, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength,
                                 uint32_t uTimeoutMs) {
  /* The range check comes first because it guards the index into abDmaBusy. The length has to fit
     the 16-bit transfer size field. */
  if (eSpi >= PORT_SPI_COUNT || abDmaBusy[eSpi] || uLength == 0u || uLength > 0xFFFFu) {
    return 1;
  }
  SPI_REG(eSpi, STM32MP1_SPI_CFG2) &= ~STM32MP1_SPI_CFG2_COMM_MASK; /* full duplex */
  SPI_REG(eSpi, STM32MP1_SPI_CR2) = uLength;
  SPI_REG(eSpi, STM32MP1_SPI_CR1) = STM32MP1_SPI_CR1_SSI | STM32MP1_SPI_CR1_SPE;
  /* CSTART needs SPE already set, so the start takes a second write. */
  SPI_REG(eSpi, STM32MP1_SPI_CR1) = STM32MP1_SPI_CR1_SSI | STM32MP1_SPI_CR1_SPE | STM32MP1_SPI_CR1_CSTART;
  uint32_t uStart = Port_uGetTickMs();
  int32_t iResult = 0;
  for (uint32_t i = 0; i < uLength && iResult == 0; i++) {
    while ((SPI_REG(eSpi, STM32MP1_SPI_SR) & STM32MP1_SPI_SR_TXP) == 0u) {
      /* The unsigned difference stays right when the tick wraps: start 0xFFFFFFFE and now 3 give
         5. */
      if (Port_uGetTickMs() - uStart > uTimeoutMs) {
        iResult = 3;
        break;
      }
    }
    if (iResult != 0) {
      break;
    }
    *(volatile uint8_t *)(casBuses[eSpi].uBase + STM32MP1_SPI_TXDR) = puTx[i];
    /* Waiting for each byte's answer before sending the next keeps the receive FIFO from filling
       up, however long an interrupt delays the loop. */
    while ((SPI_REG(eSpi, STM32MP1_SPI_SR) & STM32MP1_SPI_SR_RXP) == 0u) {
      if (Port_uGetTickMs() - uStart > uTimeoutMs) {
        iResult = 3;
        break;
      }
    }
    if (iResult == 0) {
      /* Byte-wide access takes exactly one 8-bit frame from the FIFO. It is read even when puRx is
         NULL, so that RXP drops before the next byte. */
      uint8_t uByte = *(volatile uint8_t *)(casBuses[eSpi].uBase + STM32MP1_SPI_RXDR);
      if (puRx != NULL) {
        puRx[i] = uByte;
      }
    }
  }
  while (iResult == 0 && (SPI_REG(eSpi, STM32MP1_SPI_SR) & STM32MP1_SPI_SR_EOT) == 0u) {
    if (Port_uGetTickMs() - uStart > uTimeoutMs) {
      iResult = 3;
    }
  }
  /* Reached after a time-out as well, so the next transfer starts from a disabled, cleared
     peripheral. */
  vStop(eSpi);
  return iResult;
}

int32_t Port_iSpiTransmit(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs) {
  return Port_iSpiTransmitReceive(eSpi, puBytes, NULL, uLength, uTimeoutMs);
}

/* puBytes is read by the DMA while the transfer runs, so it must stay valid and unchanged until
   pfTxComplete or an abort. */
int32_t Port_iSpiTransmitDma(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength) {
  if (eSpi >= PORT_SPI_COUNT || abDmaBusy[eSpi] || uLength == 0u || uLength > 0xFFFFu) {
    return 1;
  }
  abDmaBusy[eSpi] = true;
  DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxCR) = 0;
  /* EN reads as one until the stream has really stopped, and its other registers may be written
     only after that. */
  while ((DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxCR) & STM32MP1_DMA_SxCR_EN) != 0u) {
  }
  /* Flags left from an earlier run have to be cleared before the stream is enabled; the shift
     confines the write to this stream. */
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_LIFCR) = STM32MP1_DMA_STREAM_FLAGS << casBuses[eSpi].uFlagShift;
  DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxPAR) = casBuses[eSpi].uBase + STM32MP1_SPI_TXDR;
  DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxM0AR) = (uint32_t)(uintptr_t)puBytes;
  DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxNDTR) = uLength;
  DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxFCR) = STM32MP1_DMA_SxFCR_DMDIS | STM32MP1_DMA_SxFCR_FTH_FULL;
  /* No transfer-complete interrupt: when the DMA is done, bytes still wait in the SPI's FIFO. The
     end is taken from the SPI's EOT instead. */
  DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxCR) = STM32MP1_DMA_SxCR_DIR_M2P | STM32MP1_DMA_SxCR_MINC |
                                           STM32MP1_DMA_SxCR_TEIE | STM32MP1_DMA_SxCR_EN;
  /* Transmit only for the frame; full duplex again for the next blocking transfer. */
  SPI_REG(eSpi, STM32MP1_SPI_CFG2) =
      (SPI_REG(eSpi, STM32MP1_SPI_CFG2) & ~STM32MP1_SPI_CFG2_COMM_MASK) | STM32MP1_SPI_CFG2_COMM_TX;
  SPI_REG(eSpi, STM32MP1_SPI_CFG1) |= STM32MP1_SPI_CFG1_TXDMAEN;
  SPI_REG(eSpi, STM32MP1_SPI_CR2) = uLength;
  SPI_REG(eSpi, STM32MP1_SPI_IER) = STM32MP1_SPI_IER_EOTIE | STM32MP1_SPI_IER_ERRORS;
  SPI_REG(eSpi, STM32MP1_SPI_CR1) = STM32MP1_SPI_CR1_SSI | STM32MP1_SPI_CR1_SPE;
  SPI_REG(eSpi, STM32MP1_SPI_CR1) = STM32MP1_SPI_CR1_SSI | STM32MP1_SPI_CR1_SPE | STM32MP1_SPI_CR1_CSTART;
  return 0;
}

/* Also frees a bus that an error left busy. It calls no callback, and does no harm when nothing is
   running. */
int32_t Port_iSpiAbort(PortSpi eSpi) {
  if (eSpi >= PORT_SPI_COUNT) {
    return 1;
  }
  DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxCR) = 0;
  vStop(eSpi);
  abDmaBusy[eSpi] = false;
  return 0;
}

void PortStm32mp1_vServiceSpi(PortSpi eSpi) {
  /* The enable bits sit at the same positions as their status flags, so the AND leaves just the
     enabled causes. */
  uint32_t uStatus = SPI_REG(eSpi, STM32MP1_SPI_SR) & SPI_REG(eSpi, STM32MP1_SPI_IER);
  if ((uStatus & STM32MP1_SPI_IER_ERRORS) != 0u) {
    SPI_REG(eSpi, STM32MP1_SPI_IFCR) = STM32MP1_SPI_IFCR_ALL;
    SPI_REG(eSpi, STM32MP1_SPI_IER) = 0; /* the transfer stays unfinished until it is aborted */
    if (sCallbacks.pfError != NULL) {
      sCallbacks.pfError(eSpi, uStatus & STM32MP1_SPI_IER_ERRORS);
    }
    return;
  }
  if ((uStatus & STM32MP1_SPI_SR_EOT) != 0u) {
    /* The bus is freed before the callback, so pfTxComplete may start the next transfer itself. */
    DMA_STREAM_REG(eSpi, STM32MP1_DMA_SxCR) = 0;
    vStop(eSpi);
    abDmaBusy[eSpi] = false;
    if (sCallbacks.pfTxComplete != NULL) {
      sCallbacks.pfTxComplete(eSpi);
    }
  }
}

/* Handles DMA errors; normal completion comes through PortStm32mp1_vServiceSpi. pfError gets DMA
   stream flags here but SPI status bits there, and abDmaBusy stays set in both cases. */
void PortStm32mp1_vServiceSpiDma(PortSpi eSpi) {
  uint32_t uFlags = (STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_LISR) >> casBuses[eSpi].uFlagShift) &
                    STM32MP1_DMA_STREAM_FLAGS;
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_LIFCR) = uFlags << casBuses[eSpi].uFlagShift;
  if ((uFlags & STM32MP1_DMA_FLAG_TEIF) != 0u && sCallbacks.pfError != NULL) {
    sCallbacks.pfError(eSpi, uFlags);
  }
}
