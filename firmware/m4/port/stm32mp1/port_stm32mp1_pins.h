/* The peripherals' GPIO pins, set as the board's pin table says: every field
 * of a pin is written, whatever Linux or a former set-up left there. */
#ifndef PORT_STM32MP1_PINS_H
#define PORT_STM32MP1_PINS_H

#include <stdint.h>

#include "port/stm32mp1/stm32mp1_registers.h"

typedef struct {
  char cPort; /* 'A'..'I', 'Z' */
  uint8_t uPin;
  uint8_t uAlternate;
  uint8_t uOpenDrain; /* 0 push-pull */
  uint8_t uPull;      /* 0 none, 1 up */
  uint8_t uSpeed;     /* 0 the lowest */
} PortStm32mp1Pin;

static inline uint32_t PortStm32mp1_uGpioBase(char cPort) {
  return cPort == 'Z' ? STM32MP1_GPIOZ : STM32MP1_GPIOA + 0x1000u * (uint32_t)(cPort - 'A');
}

static inline void PortStm32mp1_vSetGpioField(uint32_t uAddress, uint32_t uShift, uint32_t uMask, uint32_t uValue) {
  STM32MP1_REG(uAddress) = (STM32MP1_REG(uAddress) & ~(uMask << uShift)) | (uValue << uShift);
}

static inline void vPortStm32mp1SetPinFields(const PortStm32mp1Pin *psPin, uint32_t uAlternate, uint32_t uOpenDrain,
                                             uint32_t uPull, uint32_t uSpeed) {
  uint32_t uBase = PortStm32mp1_uGpioBase(psPin->cPort);
  uint32_t uPin = psPin->uPin;
  PortStm32mp1_vSetGpioField(uBase + (uPin < 8u ? STM32MP1_GPIO_AFRL : STM32MP1_GPIO_AFRH), 4u * (uPin % 8u), 0xFu,
                             uAlternate);
  PortStm32mp1_vSetGpioField(uBase + STM32MP1_GPIO_OTYPER, uPin, 1u, uOpenDrain);
  PortStm32mp1_vSetGpioField(uBase + STM32MP1_GPIO_PUPDR, 2u * uPin, 3u, uPull);
  PortStm32mp1_vSetGpioField(uBase + STM32MP1_GPIO_OSPEEDR, 2u * uPin, 3u, uSpeed);
}

/* The pins on their alternate functions; each takes its function last. */
static inline void PortStm32mp1_vSetPins(const PortStm32mp1Pin *pasPins, uint32_t uCount) {
  for (uint32_t i = 0; i < uCount; i++) {
    const PortStm32mp1Pin *psPin = &pasPins[i];
    vPortStm32mp1SetPinFields(psPin, psPin->uAlternate, psPin->uOpenDrain, psPin->uPull, psPin->uSpeed);
    PortStm32mp1_vSetGpioField(PortStm32mp1_uGpioBase(psPin->cPort) + STM32MP1_GPIO_MODER, 2u * psPin->uPin, 3u,
                               2u);
  }
}

/* The pins back to their reset state: analog first, then alternate function
 * 0, push-pull, no pull, speed 0. */
static inline void PortStm32mp1_vResetPins(const PortStm32mp1Pin *pasPins, uint32_t uCount) {
  for (uint32_t i = 0; i < uCount; i++) {
    const PortStm32mp1Pin *psPin = &pasPins[i];
    PortStm32mp1_vSetGpioField(PortStm32mp1_uGpioBase(psPin->cPort) + STM32MP1_GPIO_MODER, 2u * psPin->uPin, 3u,
                               3u);
    vPortStm32mp1SetPinFields(psPin, 0u, 0u, 0u, 0u);
  }
}

#define PORT_STM32MP1_PIN_COUNT(pins) (sizeof(pins) / sizeof((pins)[0]))

#endif
