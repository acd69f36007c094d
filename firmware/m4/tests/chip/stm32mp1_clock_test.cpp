// The engineering boot's clock tree and kernel clocks as the chip side writes
// them, on a register file standing in for the STM32MP1's.
#include <gtest/gtest.h>

#include "tests/chip/chip_registers.hpp"

extern "C" {
#include "port/stm32mp1/port_stm32mp1_clock.c"
}

namespace m4_test {

namespace {
// A register that keeps its reset value whatever is written (0: none).
uint32_t gStuckRegister = 0;
}  // namespace

uint32_t ChipRegisters::read(uint32_t address) const {
  if (address == gStuckRegister) {
    return 0u;
  }
  const uint32_t stored = value(address);
  const uint32_t offset = address - STM32MP1_RCC;
  switch (offset) {
    case STM32MP1_RCC_OCRDYR:
      return value(STM32MP1_RCC + STM32MP1_RCC_OCENSETR) & (STM32MP1_RCC_OC_HSIRDY | STM32MP1_RCC_OC_HSERDY);
    case STM32MP1_RCC_BDCR:
      return (stored & STM32MP1_RCC_BDCR_LSEON) != 0u ? stored | STM32MP1_RCC_BDCR_LSERDY : stored;
    case STM32MP1_RCC_PLL2CR:
    case STM32MP1_RCC_PLL3CR:
    case STM32MP1_RCC_PLL4CR:
      return (stored & STM32MP1_RCC_PLLCR_PLLON) != 0u ? stored | STM32MP1_RCC_PLLCR_PLLRDY : stored;
    case STM32MP1_RCC_RCK12SELR:
    case STM32MP1_RCC_RCK3SELR:
    case STM32MP1_RCC_RCK4SELR:
    case STM32MP1_RCC_ASSCKSELR:
    case STM32MP1_RCC_MSSCKSELR:
    case STM32MP1_RCC_MCUDIVR:
    case STM32MP1_RCC_APB1DIVR:
    case STM32MP1_RCC_APB2DIVR:
    case STM32MP1_RCC_APB3DIVR:
    case STM32MP1_RCC_APB4DIVR:
    case STM32MP1_RCC_APB5DIVR:
      return stored | (1u << 31);
    default:
      return stored;
  }
}

namespace {

uint32_t rcc(uint32_t offset) { return ChipRegisters::instance().value(STM32MP1_RCC + offset); }

TEST(Stm32mp1Clock, EngineeringBootWritesTheClockTree) {
  ChipRegisters::instance().clear();
  ASSERT_EQ(Port_iConfigureClocksEngineering(), 0);
  EXPECT_EQ(ChipRegisters::instance().value(STM32MP1_PWR_CR1), STM32MP1_PWR_CR1_DBP);
  EXPECT_EQ(rcc(STM32MP1_RCC_BDCR), (2u << 4) | 1u);  // LSE on, drive medium-high
  EXPECT_EQ(rcc(STM32MP1_RCC_OCENSETR), (1u << 8) | 1u);  // HSE and HSI
  for (uint32_t source : {STM32MP1_RCC_RCK12SELR, STM32MP1_RCC_RCK3SELR, STM32MP1_RCC_RCK4SELR}) {
    EXPECT_EQ(rcc(source), 1u) << source;  // PLLs from HSE
  }
  struct Pll {
    uint32_t control, cfgr1, cfgr2, fraction;
  };
  // Dividers are written less one: N at bits 0-8, M at 16-21, the input
  // range at 24; P, Q, R at 0, 8, 16; the fraction at bit 3 with FRACLE.
  const Pll expected[] = {
      {STM32MP1_RCC_PLL2CR, 65u | (2u << 16), 1u, (5120u << 3) | (1u << 16)},
      {STM32MP1_RCC_PLL3CR, 33u | (1u << 16) | (1u << 24), 1u | (16u << 8) | (36u << 16), (6660u << 3) | (1u << 16)},
      {STM32MP1_RCC_PLL4CR, 98u | (3u << 16), 5u | (7u << 8) | (7u << 16), 1u << 16},
  };
  for (const Pll &pll : expected) {
    SCOPED_TRACE(pll.control);
    EXPECT_EQ(rcc(pll.control), 0x71u);  // on, P, Q and R outputs enabled
    EXPECT_EQ(rcc(pll.control + 4), pll.cfgr1);
    EXPECT_EQ(rcc(pll.control + 8), pll.cfgr2);
    EXPECT_EQ(rcc(pll.control + 12), pll.fraction);
  }
  EXPECT_EQ(rcc(STM32MP1_RCC_ASSCKSELR), 2u);  // AXI from PLL2 P
  EXPECT_EQ(rcc(STM32MP1_RCC_MSSCKSELR), 3u);  // MCU from PLL3 P
  EXPECT_EQ(rcc(STM32MP1_RCC_MCUDIVR), 0u);
  EXPECT_EQ(rcc(STM32MP1_RCC_APB1DIVR), 1u);
  EXPECT_EQ(rcc(STM32MP1_RCC_APB4DIVR), 1u);
  EXPECT_EQ(rcc(STM32MP1_RCC_APB5DIVR), 2u);
  EXPECT_EQ(rcc(STM32MP1_RCC_RTCDIVR), 23u);
  // A PLL is off while its dividers are written.
  const auto &writes = ChipRegisters::instance().writes();
  size_t off = 0;
  size_t dividers = 0;
  for (size_t i = 0; i < writes.size(); ++i) {
    if (writes[i] == std::make_pair(STM32MP1_RCC + STM32MP1_RCC_PLL3CR, 0u)) {
      off = i;
    } else if (writes[i].first == STM32MP1_RCC + STM32MP1_RCC_PLL3CR + 4) {
      dividers = i;
    }
  }
  EXPECT_LT(off, dividers);
}

// Each peripheral's kernel clock, selected as main initialises it, only
// after the engineering boot's tree; a selection that does not hold fails.
TEST(Stm32mp1Clock, KernelClocksAreSelectedOnlyInEngineeringBoot) {
  ChipRegisters::instance().clear();
  bEngineeringTree = false;
  for (int peripheral = PORT_PERIPHERAL_GPIO; peripheral <= PORT_PERIPHERAL_SPI3; ++peripheral) {
    EXPECT_EQ(PortStm32mp1_iSelectKernelClock(static_cast<PortPeripheral>(peripheral)), 0);
  }
  EXPECT_TRUE(ChipRegisters::instance().writes().empty()) << "normal boot keeps Linux's choices";

  ASSERT_EQ(Port_iConfigureClocksEngineering(), 0);
  struct Case {
    PortPeripheral peripheral;
    uint32_t selection;
    uint32_t source;
  };
  const Case cases[] = {
      {PORT_PERIPHERAL_I2C1, STM32MP1_RCC_I2C12CKSELR, 2u},     // HSI
      {PORT_PERIPHERAL_SPI1, STM32MP1_RCC_SPI2S1CKSELR, 1u},    // PLL3 Q
      {PORT_PERIPHERAL_SPI3, STM32MP1_RCC_SPI2S23CKSELR, 1u},   // PLL3 Q
      {PORT_PERIPHERAL_SPI5, STM32MP1_RCC_SPI45CKSELR, 0u},     // APB2
      {PORT_PERIPHERAL_USART2, STM32MP1_RCC_UART24CKSELR, 0u},  // APB1
      {PORT_PERIPHERAL_USART3, STM32MP1_RCC_UART35CKSELR, 0u},  // APB1
      {PORT_PERIPHERAL_LPTIM1, STM32MP1_RCC_LPTIM1CKSELR, 0u},  // APB1
      {PORT_PERIPHERAL_LPTIM2, STM32MP1_RCC_LPTIM23CKSELR, 0u}, // APB3
      {PORT_PERIPHERAL_LPTIM3, STM32MP1_RCC_LPTIM23CKSELR, 0u}, // APB3
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.peripheral);
    ChipRegisters::instance().write(STM32MP1_RCC + c.selection, 7u);  // a choice left from before
    ASSERT_EQ(PortStm32mp1_iSelectKernelClock(c.peripheral), 0);
    EXPECT_EQ(rcc(c.selection), c.source);
  }
  const size_t before = ChipRegisters::instance().writes().size();
  for (PortPeripheral none : {PORT_PERIPHERAL_GPIO, PORT_PERIPHERAL_DMA, PORT_PERIPHERAL_CRC2}) {
    EXPECT_EQ(PortStm32mp1_iSelectKernelClock(none), 0);
  }
  EXPECT_EQ(ChipRegisters::instance().writes().size(), before);

  gStuckRegister = STM32MP1_RCC + STM32MP1_RCC_I2C12CKSELR;
  EXPECT_EQ(PortStm32mp1_iSelectKernelClock(PORT_PERIPHERAL_I2C1), -1);
  gStuckRegister = 0;
}

}  // namespace
}  // namespace m4_test
