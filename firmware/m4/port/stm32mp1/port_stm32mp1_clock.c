/* The clock tree of the engineering boot, where no Linux has set it up:
 * HSE (24 MHz), LSE and HSI on; PLL2 for the AXI clock (266.5 MHz), PLL3 for
 * the MCU (208.88 MHz from its P output), PLL4 for peripherals; PLL1 is left
 * alone. Every wait for a ready flag is bounded: a clock that does not come
 * up is a failure. Once the tree is set, each peripheral's kernel clock is
 * selected as main initialises it. */
#include <stdbool.h>

#include "port/port.h"
#include "port/stm32mp1/port_stm32mp1_clock.h"
#include "port/stm32mp1/stm32mp1_registers.h"

#define RCC_REG(offset) STM32MP1_REG(STM32MP1_RCC + (offset))
#define CLOCK_WAIT_LOOPS 1000000u
#define READY_BIT31 (1u << 31)

typedef struct {
  uint32_t uControl; /* PLLxCR; CFGR1, CFGR2 and FRACR follow */
  uint32_t uM, uN, uFraction, uP, uQ, uR, uInputRange;
} ClockPll;

/* HSE source; M 3, N 66, fraction 5120; P 2, Q 1, R 1. */
static const ClockPll csPll2 = {STM32MP1_RCC_PLL2CR, 3, 66, 5120, 2, 1, 1, 0};
/* M 2, N 34, fraction 6660; P 2, Q 17, R 37; input range 1. */
static const ClockPll csPll3 = {STM32MP1_RCC_PLL3CR, 2, 34, 6660, 2, 17, 37, 1};
/* M 4, N 99; P 6, Q 8, R 8. */
static const ClockPll csPll4 = {STM32MP1_RCC_PLL4CR, 4, 99, 0, 6, 8, 8, 0};

/* Kernel clock selections: the source field is bits 0-2 of each register. */
#define KERNEL_SOURCE_MASK 7u
typedef struct {
  PortPeripheral ePeripheral;
  uint16_t uOffset;
  uint8_t uSource;
} KernelClock;

static const KernelClock casKernelClocks[] = {
    {PORT_PERIPHERAL_I2C1, STM32MP1_RCC_I2C12CKSELR, STM32MP1_RCC_I2C12_HSI},
    {PORT_PERIPHERAL_SPI1, STM32MP1_RCC_SPI2S1CKSELR, STM32MP1_RCC_SPI123_PLL3Q},
    {PORT_PERIPHERAL_SPI3, STM32MP1_RCC_SPI2S23CKSELR, STM32MP1_RCC_SPI123_PLL3Q},
    {PORT_PERIPHERAL_SPI5, STM32MP1_RCC_SPI45CKSELR, STM32MP1_RCC_SPI45_APB2},
    {PORT_PERIPHERAL_USART2, STM32MP1_RCC_UART24CKSELR, STM32MP1_RCC_UART_APB1},
    {PORT_PERIPHERAL_USART3, STM32MP1_RCC_UART35CKSELR, STM32MP1_RCC_UART_APB1},
    {PORT_PERIPHERAL_LPTIM1, STM32MP1_RCC_LPTIM1CKSELR, STM32MP1_RCC_LPTIM1_APB1},
    {PORT_PERIPHERAL_LPTIM2, STM32MP1_RCC_LPTIM23CKSELR, STM32MP1_RCC_LPTIM23_APB3},
    {PORT_PERIPHERAL_LPTIM3, STM32MP1_RCC_LPTIM23CKSELR, STM32MP1_RCC_LPTIM23_APB3},
};

static bool bEngineeringTree;

static bool bWaitSet(uint32_t uOffset, uint32_t uBits) {
  for (uint32_t i = 0; i < CLOCK_WAIT_LOOPS; i++) {
    if ((RCC_REG(uOffset) & uBits) == uBits) {
      return true;
    }
  }
  return false;
}

/* A source or divider register whose ready flag is bit 31. */
static bool bSelect(uint32_t uOffset, uint32_t uValue) {
  RCC_REG(uOffset) = uValue;
  return bWaitSet(uOffset, READY_BIT31);
}

static bool bStartPll(const ClockPll *psPll) {
  RCC_REG(psPll->uControl) = 0; /* off while configured */
  RCC_REG(psPll->uControl + 4u) =
      (psPll->uN - 1u) | ((psPll->uM - 1u) << 16) | (psPll->uInputRange << 24);
  RCC_REG(psPll->uControl + 8u) = (psPll->uP - 1u) | ((psPll->uQ - 1u) << 8) | ((psPll->uR - 1u) << 16);
  RCC_REG(psPll->uControl + 12u) = psPll->uFraction << 3;
  RCC_REG(psPll->uControl + 12u) = (psPll->uFraction << 3) | STM32MP1_RCC_PLLFRACR_FRACLE;
  RCC_REG(psPll->uControl) = STM32MP1_RCC_PLLCR_PLLON;
  if (!bWaitSet(psPll->uControl, STM32MP1_RCC_PLLCR_PLLRDY)) {
    return false;
  }
  RCC_REG(psPll->uControl) =
      STM32MP1_RCC_PLLCR_PLLON | STM32MP1_RCC_PLLCR_DIVPEN | STM32MP1_RCC_PLLCR_DIVQEN | STM32MP1_RCC_PLLCR_DIVREN;
  return true;
}

int32_t Port_iConfigureClocksEngineering(void) {
  /* The backup domain (LSE) is written with its protection lifted. */
  STM32MP1_REG(STM32MP1_PWR_CR1) |= STM32MP1_PWR_CR1_DBP;
  RCC_REG(STM32MP1_RCC_BDCR) = (RCC_REG(STM32MP1_RCC_BDCR) & ~STM32MP1_RCC_BDCR_LSEDRV_MASK) |
                               STM32MP1_RCC_BDCR_LSEDRV_MEDIUM_HIGH | STM32MP1_RCC_BDCR_LSEON;
  RCC_REG(STM32MP1_RCC_OCENSETR) = STM32MP1_RCC_OC_HSION | STM32MP1_RCC_OC_HSEON;
  bool bDone = bWaitSet(STM32MP1_RCC_BDCR, STM32MP1_RCC_BDCR_LSERDY) &&
               bWaitSet(STM32MP1_RCC_OCRDYR, STM32MP1_RCC_OC_HSIRDY | STM32MP1_RCC_OC_HSERDY) &&
               bSelect(STM32MP1_RCC_RCK12SELR, STM32MP1_RCC_PLLSRC_HSE) &&
               bSelect(STM32MP1_RCC_RCK3SELR, STM32MP1_RCC_PLLSRC_HSE) &&
               bSelect(STM32MP1_RCC_RCK4SELR, STM32MP1_RCC_PLLSRC_HSE) && bStartPll(&csPll2) &&
               bStartPll(&csPll3) && bStartPll(&csPll4) &&
               /* AXI from PLL2 P, MCU from PLL3 P undivided. */
               bSelect(STM32MP1_RCC_ASSCKSELR, STM32MP1_RCC_ASSCKSELR_PLL2P) &&
               bSelect(STM32MP1_RCC_MSSCKSELR, STM32MP1_RCC_MSSCKSELR_PLL3P) &&
               bSelect(STM32MP1_RCC_MCUDIVR, 0u) &&
               /* APB1-3 at MCU / 2, APB4 at AXI / 2, APB5 at AXI / 4. */
               bSelect(STM32MP1_RCC_APB1DIVR, 1u) && bSelect(STM32MP1_RCC_APB2DIVR, 1u) &&
               bSelect(STM32MP1_RCC_APB3DIVR, 1u) && bSelect(STM32MP1_RCC_APB4DIVR, 1u) &&
               bSelect(STM32MP1_RCC_APB5DIVR, 2u);
  /* RTC from HSE / 24. */
  RCC_REG(STM32MP1_RCC_RTCDIVR) = 24u - 1u;
  bEngineeringTree = bDone;
  return bDone ? 0 : -1;
}

int32_t PortStm32mp1_iSelectKernelClock(PortPeripheral ePeripheral) {
  if (!bEngineeringTree) {
    return 0;
  }
  for (uint32_t i = 0; i < sizeof casKernelClocks / sizeof casKernelClocks[0]; i++) {
    const KernelClock *psClock = &casKernelClocks[i];
    if (psClock->ePeripheral == ePeripheral) {
      RCC_REG(psClock->uOffset) = psClock->uSource;
      return (RCC_REG(psClock->uOffset) & KERNEL_SOURCE_MASK) == psClock->uSource ? 0 : -1;
    }
  }
  return 0;
}
