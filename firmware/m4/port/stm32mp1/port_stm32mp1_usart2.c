/* The STM32MP1 side of the keybed controller link: USART2 on PF5, single-wire
 * half duplex at 2,000,000 baud, receiving a buffer by interrupt. On the K32
 * the main coprocessor's link is full duplex: transmit on PF5, receive on
 * PD6. */
#include <stddef.h>

#include "port/port.h"
#include "port/stm32mp1/port_stm32mp1_irq.h"
#include "port/stm32mp1/port_stm32mp1_pins.h"
#include "port/stm32mp1/port_stm32mp1_usart2.h"
#include "port/stm32mp1/stm32mp1_registers.h"

#define USART2_REG(offset) STM32MP1_REG(STM32MP1_USART2 + (offset))

static PortKeybedUartCallbacks sCallbacks;
static uint8_t *puRxBuffer;
static uint32_t uRxLength;
static uint32_t uRxCount;
static volatile bool bRxArmed;

/* K32: PF5 transmit and PD6 receive, push-pull; the other models: PF5 alone,
 * open drain (single wire). Alternate function 7, pull-up, speed 3. */
#if defined(M4_MODEL_K32)
static const PortStm32mp1Pin casPins[] = {{'F', 5, 7, 0, 1, 3}, {'D', 6, 7, 0, 1, 3}};
#define USART2_DUPLEX 0u
#else
static const PortStm32mp1Pin casPins[] = {{'F', 5, 7, 1, 1, 3}};
#define USART2_DUPLEX STM32MP1_USART_CR3_HDSEL
#endif

/* Sets the link up anew, also after Port_iKeybedUartDeInit returned it to
 * reset; its interrupt comes back once main has enabled it. */
int32_t Port_iKeybedUartInit(void) {
  STM32MP1_REG(STM32MP1_RCC_MC_APB1ENSETR) = STM32MP1_RCC_APB1_USART2EN;
  PortStm32mp1_vSetPins(casPins, PORT_STM32MP1_PIN_COUNT(casPins));
  USART2_REG(STM32MP1_USART_CR1) = 0;
  USART2_REG(STM32MP1_USART_BRR) = STM32MP1_USART_BRR_2000000;
  USART2_REG(STM32MP1_USART_CR3) = STM32MP1_USART_CR3_RXFTCFG_FULL | USART2_DUPLEX | STM32MP1_USART_CR3_EIE;
  USART2_REG(STM32MP1_USART_CR1) =
      STM32MP1_USART_CR1_FIFOEN | STM32MP1_USART_CR1_TE | STM32MP1_USART_CR1_RE | STM32MP1_USART_CR1_UE;
  PortStm32mp1_vRestoreIrq(PORT_IRQ_USART2);
  return 0;
}

/* The interrupt off, the pins analog without pull, the clock stopped. */
int32_t Port_iKeybedUartDeInit(void) {
  PortStm32mp1_vDisableIrq(PORT_IRQ_USART2);
  bRxArmed = false;
  USART2_REG(STM32MP1_USART_CR1) = 0;
  USART2_REG(STM32MP1_USART_ICR) = STM32MP1_USART_ISR_ERRORS;
  PortStm32mp1_vResetPins(casPins, PORT_STM32MP1_PIN_COUNT(casPins));
  STM32MP1_REG(STM32MP1_RCC_MC_APB1ENCLRR) = STM32MP1_RCC_APB1_USART2EN;
  return 0;
}

void Port_vKeybedUartRegisterCallbacks(const PortKeybedUartCallbacks *psCallbacks) { sCallbacks = *psCallbacks; }

static void vSetReceiveInterrupt(bool bOn) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uCr1 = USART2_REG(STM32MP1_USART_CR1);
  USART2_REG(STM32MP1_USART_CR1) = bOn ? uCr1 | STM32MP1_USART_CR1_RXFNEIE : uCr1 & ~STM32MP1_USART_CR1_RXFNEIE;
  Port_vIrqRestore(uMask);
}

int32_t Port_iKeybedUartReceive(uint8_t *puBuffer, uint32_t uLength) {
  if (bRxArmed || puBuffer == NULL || uLength == 0u || (USART2_REG(STM32MP1_USART_CR1) & STM32MP1_USART_CR1_UE) == 0u) {
    return 1;
  }
  puRxBuffer = puBuffer;
  uRxLength = uLength;
  uRxCount = 0;
  bRxArmed = true;
  vSetReceiveInterrupt(true);
  return 0;
}

void PortStm32mp1_vServiceUsart2(void) {
  uint32_t uStatus = USART2_REG(STM32MP1_USART_ISR);
  if ((uStatus & STM32MP1_USART_ISR_ERRORS) != 0u) {
    USART2_REG(STM32MP1_USART_ICR) = uStatus & STM32MP1_USART_ISR_ERRORS;
    vSetReceiveInterrupt(false);
    bRxArmed = false;
    if (sCallbacks.pfError != NULL) {
      sCallbacks.pfError(uStatus & STM32MP1_USART_ISR_ERRORS);
    }
    return;
  }
  while (bRxArmed && (USART2_REG(STM32MP1_USART_ISR) & STM32MP1_USART_ISR_RXFNE) != 0u) {
    puRxBuffer[uRxCount++] = (uint8_t)USART2_REG(STM32MP1_USART_RDR);
    if (uRxCount == uRxLength) {
      vSetReceiveInterrupt(false);
      bRxArmed = false;
      if (sCallbacks.pfRxComplete != NULL) {
        sCallbacks.pfRxComplete();
      }
    }
  }
}
