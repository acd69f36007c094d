/* The STM32MP1 side of the port's UART: USART3 for the DIN MIDI sockets,
 * interrupt-driven, one byte received at a time. */
#include <stddef.h>

#include "port/port.h"
#include "port/stm32mp1/port_stm32mp1_irq.h"
#include "port/stm32mp1/port_stm32mp1_pins.h"
#include "port/stm32mp1/port_stm32mp1_uart.h"
#include "port/stm32mp1/stm32mp1_registers.h"

/* Sends and receives on USART3 from its interrupt. Each Port_iUartReceiveByte arms the receiver
   for one byte, after which the handler disarms it and calls back; further bytes wait in the
   hardware FIFO until it is armed again. Port_iUartTransmit just records the caller's buffer and
   enables an interrupt, and vServiceTransmit then feeds the FIFO. Thread code and the handler both
   change CR1, so once the port is running its interrupt enable bits go through vSetCr1. */
#define USART3_REG(offset) STM32MP1_REG(STM32MP1_USART3 + (offset))

static PortUartCallbacks sCallbacks;
/* The caller's buffer, not a copy: it must stay valid until the transfer ends. */
static const uint8_t *puTxBytes;
static uint32_t uTxLength;
/* Bytes handed to the FIFO so far, from 0 to uTxLength. */
static uint32_t uTxWritten;
static bool bTxBusy;
static bool bRxArmed;

/* PB10 transmit (alternate function 7), PB12 receive (alternate function
 * 8): push-pull, no pull, speed 0. */
static const PortStm32mp1Pin casPins[] = {{'B', 10, 7, 0, 0, 0}, {'B', 12, 8, 0, 0, 0}};

int32_t PortStm32mp1_iInitUsart3(void) {
  STM32MP1_REG(STM32MP1_RCC_MC_APB1ENSETR) = STM32MP1_RCC_APB1_USART3EN;
  PortStm32mp1_vSetPins(casPins, PORT_STM32MP1_PIN_COUNT(casPins));
  /* The baud rate and the FIFO settings can be written only while UE is clear. */
  USART3_REG(STM32MP1_USART_CR1) = 0;
  USART3_REG(STM32MP1_USART_BRR) = STM32MP1_USART_BRR_31250;
  /* Transmit FIFO threshold 1/8 (0), receive FIFO threshold 1/4. */
  USART3_REG(STM32MP1_USART_CR3) = STM32MP1_USART_CR3_RXFTCFG_QUARTER | STM32MP1_USART_CR3_EIE;
  USART3_REG(STM32MP1_USART_CR1) =
      STM32MP1_USART_CR1_FIFOEN | STM32MP1_USART_CR1_TE | STM32MP1_USART_CR1_RE | STM32MP1_USART_CR1_UE;
  return 0;
}

/* The interrupt off, the pins analog, the clock stopped; a transfer under
 * way ends without its callback. */
int32_t Port_iUartDeInit(PortUart eUart) {
  if (eUart != PORT_UART_DIN) {
    return 1;
  }
  /* Comes first, so that the handler cannot run while the flags and registers are taken down. */
  PortStm32mp1_vDisableIrq(PORT_IRQ_USART3);
  bRxArmed = false;
  bTxBusy = false;
  USART3_REG(STM32MP1_USART_CR1) = 0;
  USART3_REG(STM32MP1_USART_ICR) = STM32MP1_USART_ISR_ERRORS;
  PortStm32mp1_vResetPins(casPins, PORT_STM32MP1_PIN_COUNT(casPins));
  /* Stopped last, because the USART's registers need this clock for the writes above. ENCLRR
     clears the clocks whose bits are written as one and leaves the rest. */
  STM32MP1_REG(STM32MP1_RCC_MC_APB1ENCLRR) = STM32MP1_RCC_APB1_USART3EN;
  return 0;
}

void Port_vUartRegisterCallbacks(PortUart eUart, const PortUartCallbacks *psCallbacks) {
  if (eUart == PORT_UART_DIN) {
    sCallbacks = *psCallbacks;
  }
}

/* Interrupts are held off during the read-modify-write, or a change the handler makes to CR1 in
   between would be lost. Restoring the saved mask lets the handler call this too. */
static void vSetCr1(uint32_t uBits, bool bOn) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uCr1 = USART3_REG(STM32MP1_USART_CR1);
  USART3_REG(STM32MP1_USART_CR1) = bOn ? uCr1 | uBits : uCr1 & ~uBits;
  Port_vIrqRestore(uMask);
}

int32_t Port_iUartReceiveByte(PortUart eUart) {
  if (eUart != PORT_UART_DIN || bRxArmed) {
    return 1;
  }
  /* Set before the interrupt is enabled: a byte already in the FIFO interrupts at once, and the
     handler ignores it unless bRxArmed is set. */
  bRxArmed = true;
  vSetCr1(STM32MP1_USART_CR1_RXFNEIE, true);
  return 0;
}

/* pfAbortComplete runs inside this call, before it returns, and also when no reception was armed. */
int32_t Port_iUartAbortReceive(PortUart eUart) {
  if (eUart != PORT_UART_DIN) {
    return 1;
  }
  vSetCr1(STM32MP1_USART_CR1_RXFNEIE, false);
  bRxArmed = false;
  USART3_REG(STM32MP1_USART_ICR) = STM32MP1_USART_ISR_ERRORS;
  if (sCallbacks.pfAbortComplete != NULL) {
    sCallbacks.pfAbortComplete();
  }
  return 0;
}

int32_t Port_iUartTransmit(PortUart eUart, const uint8_t *puBytes, uint32_t uLength) {
  if (eUart != PORT_UART_DIN || bTxBusy || uLength == 0u) {
    return 1;
  }
  puTxBytes = puBytes;
  uTxLength = uLength;
  uTxWritten = 0;
  bTxBusy = true;
  /* Enabled last, since the handler may run straight away and uses the fields set above. It writes
     the first byte too. */
  vSetCr1(STM32MP1_USART_CR1_TXFNFIE, true);
  return 0;
}

static void vServiceTransmit(uint32_t uStatus) {
  if (!bTxBusy) {
    return;
  }
  /* The status is read afresh for each byte because every write can fill the FIFO; uStatus would
     not show that. */
  while (uTxWritten < uTxLength && (USART3_REG(STM32MP1_USART_ISR) & STM32MP1_USART_ISR_TXFNF) != 0u) {
    USART3_REG(STM32MP1_USART_TDR) = puTxBytes[uTxWritten++];
  }
  if (uTxWritten == uTxLength) {
    /* With nothing left to write, a FIFO with room would raise this interrupt without end. */
    vSetCr1(STM32MP1_USART_CR1_TXFNFIE, false);
    vSetCr1(STM32MP1_USART_CR1_TCIE, true);
  }
  if ((uStatus & STM32MP1_USART_ISR_TC) != 0u && uTxWritten == uTxLength) {
    USART3_REG(STM32MP1_USART_ICR) = STM32MP1_USART_ICR_TCCF;
    vSetCr1(STM32MP1_USART_CR1_TCIE, false);
    bTxBusy = false;
    if (sCallbacks.pfTxComplete != NULL) {
      sCallbacks.pfTxComplete(uTxLength);
    }
  }
}

void PortStm32mp1_vServiceUsart3(void) {
  uint32_t uStatus = USART3_REG(STM32MP1_USART_ISR);
  /* An error takes the place of a received byte and disarms the receiver, so reception goes on
     only after another Port_iUartReceiveByte. */
  if (bRxArmed && (uStatus & STM32MP1_USART_ISR_ERRORS) != 0u) {
    USART3_REG(STM32MP1_USART_ICR) = uStatus & STM32MP1_USART_ISR_ERRORS;
    vSetCr1(STM32MP1_USART_CR1_RXFNEIE, false);
    bRxArmed = false;
    if (sCallbacks.pfRxError != NULL) {
      sCallbacks.pfRxError(uStatus & STM32MP1_USART_ISR_ERRORS);
    }
  } else if (bRxArmed && (uStatus & STM32MP1_USART_ISR_RXFNE) != 0u) {
    uint8_t uByte = (uint8_t)USART3_REG(STM32MP1_USART_RDR);
    /* Disarmed before the callback, which may arm the next byte; done afterwards, this would undo
       that. */
    vSetCr1(STM32MP1_USART_CR1_RXFNEIE, false);
    bRxArmed = false;
    if (sCallbacks.pfRxComplete != NULL) {
      sCallbacks.pfRxComplete(uByte);
    }
  }
  vServiceTransmit(uStatus);
}
