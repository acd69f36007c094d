// USART2's de-initialisation and set-up anew, as the keybed link's reset runs
// them.
#include <gtest/gtest.h>

#include "tests/chip/chip_irqs.hpp"
#include "tests/chip/stm32mp1_peripheral_reset.hpp"
#include "tests/chip/stm32mp1_pins.hpp"

extern "C" {
#include "port/stm32mp1/port_stm32mp1_usart2.c"
}

namespace m4_test {
namespace {

const uint32_t kPortF = STM32MP1_GPIOA + 0x5000u;
const std::vector<uint32_t> kPinRegisters = {kPortF + STM32MP1_GPIO_MODER, kPortF + STM32MP1_GPIO_OTYPER,
                                             kPortF + STM32MP1_GPIO_OSPEEDR, kPortF + STM32MP1_GPIO_PUPDR,
                                             kPortF + STM32MP1_GPIO_AFRL};

TEST(Usart2Reset, DeInitReturnsPinInterruptAndClockToResetAndInitSetsThemUpAgain) {
  ChipRegisters::instance().clear();
  reset_gpio_port(kPortF);
  const auto reset = values_of(kPinRegisters);
  ChipIrqs::instance() = {};
  // At main's start the interrupt is not on before main enables it.
  ASSERT_EQ(Port_iKeybedUartInit(), 0);
  EXPECT_TRUE(ChipIrqs::instance().on.empty());
  ChipIrqs::instance().enabled_by_main = {PORT_IRQ_USART2};
  ChipIrqs::instance().on = {PORT_IRQ_USART2};
  const auto set_up = values_of(kPinRegisters);
  ASSERT_NE(set_up, reset);

  ASSERT_EQ(Port_iKeybedUartDeInit(), 0);
  EXPECT_EQ(values_of(kPinRegisters), reset);
  EXPECT_TRUE(ChipIrqs::instance().on.empty());
  EXPECT_TRUE(
      clock_stopped_last(STM32MP1_RCC_MC_APB1ENSETR, STM32MP1_RCC_MC_APB1ENCLRR, STM32MP1_RCC_APB1_USART2EN));
  uint8_t buffer[4];
  EXPECT_NE(Port_iKeybedUartReceive(buffer, sizeof buffer), 0);  // the link is off

  ASSERT_EQ(Port_iKeybedUartInit(), 0);
  EXPECT_EQ(values_of(kPinRegisters), set_up);
  EXPECT_EQ(ChipIrqs::instance().on, std::set<PortIrq>{PORT_IRQ_USART2});
  EXPECT_EQ(Port_iKeybedUartReceive(buffer, sizeof buffer), 0);
}

// The host tests build this unit as the single-wire models' (PF5 alone).
TEST(Stm32mp1Pins, Usart2TakesItsPinAsTheTableSays) {
  ChipRegisters::instance().clear();
  leave_gpio_port_used('F');
  ASSERT_EQ(Port_iKeybedUartInit(), 0);
  expect_pins({{'F', 5, 7, 1, 1, 3}});
}

}  // namespace
}  // namespace m4_test
