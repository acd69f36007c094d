/* The STM32MP1 side of the port's I2C1: blocking transfers by polling, plain
 * reads by DMA on stream 6 with their end reported in its interrupt. */
#include "port/stm32mp1/port_stm32mp1_i2c.h"

#include <stdbool.h>
#include <stddef.h>

#include "port/port.h"
#include "port/stm32mp1/port_stm32mp1_irq.h"
#include "port/stm32mp1/port_stm32mp1_pins.h"
#include "port/stm32mp1/stm32mp1_registers.h"

#define I2C_REG(offset) STM32MP1_REG(STM32MP1_I2C1 + (offset))
/* The stream number is taken from a define further down, which works because macros are expanded
   where they are used. */
#define DMA_REG(offset) \
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_STREAM0 + STM32MP1_DMA_STREAM_STEP * I2C_DMA_STREAM + (offset))

#define I2C_DMA_STREAM 6u
/* HISR and HIFCR cover streams 4 to 7; the low registers hold streams 0 to 3. */
#define I2C_DMA_FLAG_SHIFT 16u /* stream 6 in HISR/HIFCR */
#define I2C_DMA_REQUEST 33u
/* The NBYTES field has eight bits, and transfers here are not continued with a reload. */
#define I2C_MAX_BYTES 255u

static PortI2cCallbacks sCallbacks;
/* Errors are ORed in and stay until Port_iI2cInit, so the value can hold causes from several
   transfers. */
static volatile uint32_t uErrorCode;
/* Shared with the interrupts: set when a DMA read starts, cleared by vEndDma, Port_iI2cInit and
   Port_iI2cDeInit. */
static volatile bool bDmaBusy;

/* PF14, PF15: alternate function 5, open drain, no pull, speed 2. */
static const PortStm32mp1Pin casPins[] = {{'F', 14, 5, 1, 0, 2}, {'F', 15, 5, 1, 0, 2}};
/* The first eight DMAMUX channels serve DMA1, so stream 6 of DMA2 is channel 14, at byte offset
   56. */
#define I2C_DMAMUX_CHANNEL (STM32MP1_DMAMUX1 + 4u * (8u + I2C_DMA_STREAM))

/* Prepares clock, pins and DMA request only; the I2C registers are programmed in Port_iI2cInit. */
int32_t PortStm32mp1_iInitI2c1(void) {
  STM32MP1_REG(STM32MP1_RCC_MC_APB1ENSETR) = STM32MP1_RCC_APB1_I2C1EN;
  PortStm32mp1_vSetPins(casPins, PORT_STM32MP1_PIN_COUNT(casPins));
  STM32MP1_REG(I2C_DMAMUX_CHANNEL) = I2C_DMA_REQUEST;
  return 0;
}

/* Pins analog, no request for the receive stream, both interrupts off, the
 * clock stopped. */
static void vResetI2c1(void) {
  /* The interrupts go first, so neither handler runs while the bus is being taken apart. */
  PortStm32mp1_vDisableIrq(PORT_IRQ_I2C1_EV);
  PortStm32mp1_vDisableIrq(PORT_IRQ_I2C1_ER);
  PortStm32mp1_vResetPins(casPins, PORT_STM32MP1_PIN_COUNT(casPins));
  STM32MP1_REG(I2C_DMAMUX_CHANNEL) = 0;
  /* Last, because the I2C registers cannot be used once the clock is stopped; Port_iI2cDeInit
     clears CR1 before it calls this. */
  STM32MP1_REG(STM32MP1_RCC_MC_APB1ENCLRR) = STM32MP1_RCC_APB1_I2C1EN;
}

/* Sets the bus up anew, also after Port_iI2cDeInit returned it to reset. */
int32_t Port_iI2cInit(const PortI2cCallbacks *psCallbacks) {
  (void)PortStm32mp1_iInitI2c1();
  /* This has an effect only if the line was enabled through Port_vEnableIrq before. */
  PortStm32mp1_vRestoreIrq(PORT_IRQ_I2C1_EV);
  PortStm32mp1_vRestoreIrq(PORT_IRQ_I2C1_ER);
  /* The timing register may be written only while the peripheral is disabled; disabling also
     resets its state machine and flags. */
  I2C_REG(STM32MP1_I2C_CR1) = 0;
  I2C_REG(STM32MP1_I2C_TIMINGR) = STM32MP1_I2C_TIMING_100KHZ;
  I2C_REG(STM32MP1_I2C_CR2) = 0;
  I2C_REG(STM32MP1_I2C_ICR) = STM32MP1_I2C_ICR_ALL;
  I2C_REG(STM32MP1_I2C_CR1) = STM32MP1_I2C_CR1_PE;
  uErrorCode = 0;
  bDmaBusy = false;
  /* The structure is copied, so the caller's need not outlive the call. The pointer must not be
     NULL. */
  sCallbacks = *psCallbacks;
  return 0;
}

int32_t Port_iI2cDeInit(void) {
  /* The stream stops first so that nothing more is written to the caller's buffer. A read cut off
     here ends without a callback. */
  DMA_REG(STM32MP1_DMA_SxCR) = 0;
  I2C_REG(STM32MP1_I2C_CR1) = 0;
  bDmaBusy = false;
  vResetI2c1();
  return 0;
}

uint32_t Port_uI2cGetError(void) { return uErrorCode; }

static void vStart(uint8_t uAddress, uint32_t uLength, bool bRead, bool bAutoEnd) {
  /* The 7-bit address sits one bit up: 0x50 is written as 0xA0. With AUTOEND the hardware sends
     the stop after the last byte; without it the bus is held for a repeated start. */
  I2C_REG(STM32MP1_I2C_CR2) = ((uint32_t)uAddress << 1) | (bRead ? STM32MP1_I2C_CR2_RD_WRN : 0u) |
                              (uLength << STM32MP1_I2C_CR2_NBYTES_SHIFT) |
                              (bAutoEnd ? STM32MP1_I2C_CR2_AUTOEND : 0u) | STM32MP1_I2C_CR2_START;
}

/* Waits for a status flag; a not-acknowledged address or byte ends the
 * transfer with a stop. */
static int32_t iWaitFlag(uint32_t uFlag, uint32_t uStartMs, uint32_t uTimeoutMs) {
  for (;;) {
    uint32_t uStatus = I2C_REG(STM32MP1_I2C_ISR);
    /* Errors are tested before the wanted flag, so a transfer that failed is not taken for a
       success when both are set. */
    if ((uStatus & STM32MP1_I2C_ISR_NACKF) != 0u) {
      I2C_REG(STM32MP1_I2C_ICR) = STM32MP1_I2C_ICR_ALL;
      uErrorCode |= PORT_I2C_ERROR_AF;
      return PORT_I2C_ERROR;
    }
    if ((uStatus & (STM32MP1_I2C_ISR_BERR | STM32MP1_I2C_ISR_ARLO)) != 0u) {
      I2C_REG(STM32MP1_I2C_ICR) = STM32MP1_I2C_ICR_ALL;
      uErrorCode |= (uStatus & STM32MP1_I2C_ISR_BERR) != 0u ? PORT_I2C_ERROR_BERR : PORT_I2C_ERROR_ARLO;
      return PORT_I2C_ERROR;
    }
    if ((uStatus & uFlag) != 0u) {
      return PORT_I2C_OK;
    }
    /* Unsigned subtraction survives the tick's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. The start
       time is the transfer's, so uTimeoutMs covers all its bytes together. */
    if (Port_uGetTickMs() - uStartMs > uTimeoutMs) {
      uErrorCode |= PORT_I2C_ERROR_TIMEOUT;
      return PORT_I2C_TIMEOUT;
    }
  }
}

static int32_t iWriteBytes(const uint8_t *puBytes, uint32_t uLength, uint32_t uStartMs, uint32_t uTimeoutMs) {
  for (uint32_t i = 0; i < uLength; i++) {
    /* TXIS means the data register is empty; writing a byte clears it. A length of 0 succeeds at
       once. */
    int32_t iResult = iWaitFlag(STM32MP1_I2C_ISR_TXIS, uStartMs, uTimeoutMs);
    if (iResult != PORT_I2C_OK) {
      return iResult;
    }
    I2C_REG(STM32MP1_I2C_TXDR) = puBytes[i];
  }
  return PORT_I2C_OK;
}

static int32_t iWaitStop(uint32_t uStartMs, uint32_t uTimeoutMs) {
  int32_t iResult = iWaitFlag(STM32MP1_I2C_ISR_STOPF, uStartMs, uTimeoutMs);
  /* Cleared after a failure too, so an old stop flag does not end the wait of the next transfer
     early. */
  I2C_REG(STM32MP1_I2C_ICR) = STM32MP1_I2C_ICR_STOPCF;
  return iResult;
}

/* The software flag covers the time in which a DMA read is being set up and the bus is not yet
   busy. */
static bool bBusy(void) { return bDmaBusy || (I2C_REG(STM32MP1_I2C_ISR) & STM32MP1_I2C_ISR_BUSY) != 0u; }

int32_t Port_iI2cWriteRegister(uint8_t uAddress, uint8_t uRegister, const uint8_t *puBytes, uint32_t uLength,
                               uint32_t uTimeoutMs) {
  /* The register number takes one of the 255 bytes: 254 data bytes pass, 255 are refused. A length
     of 0 sends the register number alone. */
  if (uLength + 1u > I2C_MAX_BYTES) {
    return PORT_I2C_ERROR;
  }
  if (bBusy()) {
    return PORT_I2C_BUSY;
  }
  uint32_t uStartMs = Port_uGetTickMs();
  vStart(uAddress, uLength + 1u, false, true);
  int32_t iResult = iWriteBytes(&uRegister, 1u, uStartMs, uTimeoutMs);
  if (iResult == PORT_I2C_OK) {
    iResult = iWriteBytes(puBytes, uLength, uStartMs, uTimeoutMs);
  }
  return iResult == PORT_I2C_OK ? iWaitStop(uStartMs, uTimeoutMs) : iResult;
}

int32_t Port_iI2cTransmit(uint8_t uAddress, const uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs) {
  if (uLength == 0u || uLength > I2C_MAX_BYTES) {
    return PORT_I2C_ERROR;
  }
  if (bBusy()) {
    return PORT_I2C_BUSY;
  }
  uint32_t uStartMs = Port_uGetTickMs();
  vStart(uAddress, uLength, false, true);
  int32_t iResult = iWriteBytes(puBytes, uLength, uStartMs, uTimeoutMs);
  return iResult == PORT_I2C_OK ? iWaitStop(uStartMs, uTimeoutMs) : iResult;
}

int32_t Port_iI2cReadRegister(uint8_t uAddress, uint8_t uRegister, uint8_t *puBytes, uint32_t uLength,
                              uint32_t uTimeoutMs) {
  if (uLength == 0u || uLength > I2C_MAX_BYTES) {
    return PORT_I2C_ERROR;
  }
  if (bBusy()) {
    return PORT_I2C_BUSY;
  }
  uint32_t uStartMs = Port_uGetTickMs();
  /* No automatic stop here: the device must keep the chosen register until the read that follows. */
  vStart(uAddress, 1u, false, false);
  int32_t iResult = iWriteBytes(&uRegister, 1u, uStartMs, uTimeoutMs);
  if (iResult == PORT_I2C_OK) {
    /* TC says the register byte is out and the bus is held; only then may CR2 be written for the
       second start. */
    iResult = iWaitFlag(STM32MP1_I2C_ISR_TC, uStartMs, uTimeoutMs);
  }
  if (iResult != PORT_I2C_OK) {
    return iResult;
  }
  vStart(uAddress, uLength, true, true); /* repeated start */
  for (uint32_t i = 0; i < uLength; i++) {
    iResult = iWaitFlag(STM32MP1_I2C_ISR_RXNE, uStartMs, uTimeoutMs);
    if (iResult != PORT_I2C_OK) {
      return iResult;
    }
    /* Reading RXDR clears RXNE for the next byte. After a failure the buffer holds just the bytes
       read so far. */
    puBytes[i] = (uint8_t)I2C_REG(STM32MP1_I2C_RXDR);
  }
  return iWaitStop(uStartMs, uTimeoutMs);
}

/* Returns as soon as the read is started. The buffer must stay valid until one of the callbacks
   runs or Port_iI2cDeInit ends the read. */
int32_t Port_iI2cReceiveDma(uint8_t uAddress, uint8_t *puBytes, uint32_t uLength) {
  if (uLength == 0u || uLength > I2C_MAX_BYTES) {
    return PORT_I2C_ERROR;
  }
  if (bBusy()) {
    return PORT_I2C_BUSY;
  }
  bDmaBusy = true;
  DMA_REG(STM32MP1_DMA_SxCR) = 0;
  /* The stream's registers can be written only when EN reads 0, which may lag behind the write
     that clears it. */
  while ((DMA_REG(STM32MP1_DMA_SxCR) & STM32MP1_DMA_SxCR_EN) != 0u) {
  }
  /* Flags left from an earlier transfer would otherwise count as the end of this one. */
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_HIFCR) = STM32MP1_DMA_STREAM_FLAGS << I2C_DMA_FLAG_SHIFT;
  DMA_REG(STM32MP1_DMA_SxPAR) = STM32MP1_I2C1 + STM32MP1_I2C_RXDR;
  DMA_REG(STM32MP1_DMA_SxM0AR) = (uint32_t)(uintptr_t)puBytes;
  DMA_REG(STM32MP1_DMA_SxNDTR) = uLength;
  DMA_REG(STM32MP1_DMA_SxFCR) = STM32MP1_DMA_SxFCR_DMDIS | STM32MP1_DMA_SxFCR_FTH_QUARTER;
  DMA_REG(STM32MP1_DMA_SxCR) =
      STM32MP1_DMA_SxCR_MINC | STM32MP1_DMA_SxCR_TCIE | STM32MP1_DMA_SxCR_TEIE | STM32MP1_DMA_SxCR_EN;
  I2C_REG(STM32MP1_I2C_ICR) = STM32MP1_I2C_ICR_ALL;
  I2C_REG(STM32MP1_I2C_CR1) =
      STM32MP1_I2C_CR1_PE | STM32MP1_I2C_CR1_RXDMAEN | STM32MP1_I2C_CR1_NACKIE | STM32MP1_I2C_CR1_ERRIE;
  /* The start comes last, when the stream and the error interrupts are ready for the first byte. */
  vStart(uAddress, uLength, true, true);
  return PORT_I2C_OK;
}

static void vEndDma(uint32_t uError) {
  DMA_REG(STM32MP1_DMA_SxCR) = 0;
  /* Leaving only PE set turns off the DMA request and the error interrupts, so polled transfers
     are not disturbed by them. */
  I2C_REG(STM32MP1_I2C_CR1) = STM32MP1_I2C_CR1_PE;
  /* Cleared before the callbacks, but a new transfer begun inside one can still get PORT_I2C_BUSY
     while the stop is on the bus. */
  bDmaBusy = false;
  if (uError != 0u) {
    uErrorCode |= uError;
    if (sCallbacks.pfError != NULL) {
      /* The callback gets the collected code, not just the error that ended this read. */
      sCallbacks.pfError(uErrorCode);
    }
  } else if (sCallbacks.pfRxComplete != NULL) {
    sCallbacks.pfRxComplete();
  }
}

void PortStm32mp1_vServiceI2c1(void) {
  uint32_t uStatus = I2C_REG(STM32MP1_I2C_ISR);
  uint32_t uError = 0;
  if ((uStatus & STM32MP1_I2C_ISR_NACKF) != 0u) {
    uError |= PORT_I2C_ERROR_AF;
  }
  if ((uStatus & STM32MP1_I2C_ISR_BERR) != 0u) {
    uError |= PORT_I2C_ERROR_BERR;
  }
  if ((uStatus & STM32MP1_I2C_ISR_ARLO) != 0u) {
    uError |= PORT_I2C_ERROR_ARLO;
  }
  if ((uStatus & STM32MP1_I2C_ISR_OVR) != 0u) {
    uError |= PORT_I2C_ERROR_OVR;
  }
  /* The stop flag is spared, as iWaitStop polls for it. */
  I2C_REG(STM32MP1_I2C_ICR) = STM32MP1_I2C_ICR_ALL & ~STM32MP1_I2C_ICR_STOPCF;
  /* Without a DMA read in progress the flags are cleared but nothing is reported. */
  if (uError != 0u && bDmaBusy) {
    vEndDma(uError);
  }
}

void PortStm32mp1_vServiceI2c1Dma(void) {
  uint32_t uFlags =
      (STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_HISR) >> I2C_DMA_FLAG_SHIFT) & STM32MP1_DMA_STREAM_FLAGS;
  /* Only the flags just read are cleared; one raised since then stays pending. This precedes the
     check below, or a late flag would keep interrupting. */
  STM32MP1_REG(STM32MP1_DMA2 + STM32MP1_DMA_HIFCR) = uFlags << I2C_DMA_FLAG_SHIFT;
  if (!bDmaBusy) {
    return;
  }
  /* A transfer error outranks completion when both flags are set. */
  if ((uFlags & STM32MP1_DMA_FLAG_TEIF) != 0u) {
    vEndDma(PORT_I2C_ERROR_DMA);
  } else if ((uFlags & STM32MP1_DMA_FLAG_TCIF) != 0u) {
    vEndDma(0);
  }
}
