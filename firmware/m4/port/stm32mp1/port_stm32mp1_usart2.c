/* The STM32MP1 side of the keybed controller link: USART2 on PF5, single-wire
 * half duplex at 2,000,000 baud, receiving a buffer by interrupt. On the K32
 * the main coprocessor's link is full duplex: transmit on PF5, receive on
 * PD6. */
#include <stddef.h>

#include "port/port.h"
#include "port/stm32mp1/port_stm32mp1_usart2.h"
#include "port/stm32mp1/stm32mp1_registers.h"

#define USART2_REG(offset) STM32MP1_REG(STM32MP1_USART2 + (offset))
#define USART2_PORT_F (STM32MP1_GPIOA + 5u * 0x1000u)
#define USART2_PORT_D (STM32MP1_GPIOA + 3u * 0x1000u)
#define USART2_PIN 5u
#define USART2_PIN_RX_K32 6u
#define USART2_ALTERNATE 7u

static PortKeybedUartCallbacks sCallbacks;
static uint8_t *puRxBuffer;
static uint32_t uRxLength;
static uint32_t uRxCount;
static volatile bool bRxArmed;

static void vSetField(uint32_t uAddress, uint32_t uShift, uint32_t uMask, uint32_t uValue) {
  STM32MP1_REG(uAddress) = (STM32MP1_REG(uAddress) & ~(uMask << uShift)) | (uValue << uShift);
}

int32_t Port_iKeybedUartInit(void) {
  STM32MP1_REG(STM32MP1_RCC_MC_APB1ENSETR) = STM32MP1_RCC_APB1_USART2EN;
#if defined(M4_MODEL_K32)
  /* PF5 transmit, PD6 receive: alternate function 7, push-pull, pull-up,
   * speed 3. */
  static const uint32_t cauPorts[] = {USART2_PORT_F, USART2_PORT_D};
  static const uint32_t cauPins[] = {USART2_PIN, USART2_PIN_RX_K32};
  for (uint32_t i = 0; i < 2u; i++) {
    vSetField(cauPorts[i] + STM32MP1_GPIO_AFRL, 4u * cauPins[i], 0xFu, USART2_ALTERNATE);
    vSetField(cauPorts[i] + STM32MP1_GPIO_OTYPER, cauPins[i], 1u, 0u);
    vSetField(cauPorts[i] + STM32MP1_GPIO_PUPDR, 2u * cauPins[i], 3u, 1u);
    vSetField(cauPorts[i] + STM32MP1_GPIO_OSPEEDR, 2u * cauPins[i], 3u, 3u);
    vSetField(cauPorts[i] + STM32MP1_GPIO_MODER, 2u * cauPins[i], 3u, 2u);
  }
  const uint32_t uDuplex = 0u;
#else
  /* PF5: alternate function 7, open drain, pull-up, speed 3. */
  vSetField(USART2_PORT_F + STM32MP1_GPIO_AFRL, 4u * USART2_PIN, 0xFu, USART2_ALTERNATE);
  vSetField(USART2_PORT_F + STM32MP1_GPIO_OTYPER, USART2_PIN, 1u, 1u);
  vSetField(USART2_PORT_F + STM32MP1_GPIO_PUPDR, 2u * USART2_PIN, 3u, 1u);
  vSetField(USART2_PORT_F + STM32MP1_GPIO_OSPEEDR, 2u * USART2_PIN, 3u, 3u);
  vSetField(USART2_PORT_F + STM32MP1_GPIO_MODER, 2u * USART2_PIN, 3u, 2u);
  const uint32_t uDuplex = STM32MP1_USART_CR3_HDSEL; /* single wire */
#endif
  USART2_REG(STM32MP1_USART_CR1) = 0;
  USART2_REG(STM32MP1_USART_BRR) = STM32MP1_USART_BRR_2000000;
  USART2_REG(STM32MP1_USART_CR3) = STM32MP1_USART_CR3_RXFTCFG_FULL | uDuplex | STM32MP1_USART_CR3_EIE;
  USART2_REG(STM32MP1_USART_CR1) =
      STM32MP1_USART_CR1_FIFOEN | STM32MP1_USART_CR1_TE | STM32MP1_USART_CR1_RE | STM32MP1_USART_CR1_UE;
  return 0;
}

int32_t Port_iKeybedUartDeInit(void) {
  bRxArmed = false;
  USART2_REG(STM32MP1_USART_CR1) = 0;
  USART2_REG(STM32MP1_USART_ICR) = STM32MP1_USART_ISR_ERRORS;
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
