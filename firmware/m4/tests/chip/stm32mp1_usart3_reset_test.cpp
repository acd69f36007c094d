// USART3's de-initialisation at the firmware's shutdown.
#include <gtest/gtest.h>

#include "tests/chip/chip_irqs.hpp"
#include "tests/chip/stm32mp1_peripheral_reset.hpp"
#include "tests/chip/stm32mp1_pins.hpp"

extern "C" {
#include "port/stm32mp1/port_stm32mp1_uart.c"
}

namespace m4_test {
namespace {

const uint32_t kPortB = STM32MP1_GPIOA + 0x1000u;
// AFRH alone is enough for the alternate functions, since PB10 and PB12 are both above pin 7.
const std::vector<uint32_t> kPinRegisters = {kPortB + STM32MP1_GPIO_MODER, kPortB + STM32MP1_GPIO_OTYPER,
                                             kPortB + STM32MP1_GPIO_OSPEEDR, kPortB + STM32MP1_GPIO_PUPDR,
                                             kPortB + STM32MP1_GPIO_AFRH};

void on_byte(uint8_t) {}
void on_error(uint32_t) {}
void on_abort(void) {}
void on_sent(uint32_t) {}

TEST(Usart3Reset, DeInitReturnsBothPinsTheInterruptAndTheClockToResetAndEndsTransfers) {
  ChipRegisters::instance().clear();
  reset_gpio_port(kPortB);
  // PB11 and the other pins of port B are not USART3's.
  ChipRegisters::instance().write(kPortB + STM32MP1_GPIO_MODER, 0xFFBFFFFFu);
  // PB11's mode bits, 22 and 23, now read 10, alternate function, while the other pins are analog.
  // A DeInit that set the whole port to analog would therefore fail the comparison below.
  const auto reset = values_of(kPinRegisters);
  ASSERT_EQ(PortStm32mp1_iInitUsart3(), 0);
  // Drops whatever the set-up did to the lines, then puts USART3's in the state main leaves it in:
  // enabled and on.
  ChipIrqs::instance() = {};
  ChipIrqs::instance().enabled_by_main = {PORT_IRQ_USART3};
  ChipIrqs::instance().on = {PORT_IRQ_USART3};
  ASSERT_NE(values_of(kPinRegisters), reset);
  const PortUartCallbacks callbacks = {on_byte, on_error, on_abort, on_sent};
  Port_vUartRegisterCallbacks(PORT_UART_DIN, &callbacks);
  const uint8_t bytes[] = {0x90, 0x3C, 0x64};
  // No interrupt handler runs in this test, so neither this transmission nor the reception armed
  // next is ended by one before DeInit.
  ASSERT_EQ(Port_iUartTransmit(PORT_UART_DIN, bytes, sizeof bytes), 0);
  ASSERT_EQ(Port_iUartReceiveByte(PORT_UART_DIN), 0);

  ASSERT_EQ(Port_iUartDeInit(PORT_UART_DIN), 0);
  EXPECT_EQ(values_of(kPinRegisters), reset);
  EXPECT_TRUE(ChipIrqs::instance().on.empty());
  EXPECT_TRUE(
      clock_stopped_last(STM32MP1_RCC_MC_APB1ENSETR, STM32MP1_RCC_MC_APB1ENCLRR, STM32MP1_RCC_APB1_USART3EN));
  EXPECT_EQ(ChipRegisters::instance().value(STM32MP1_USART3 + STM32MP1_USART_CR1), 0u);
  // The driver's own variables, visible because its source is included above. A flag left set
  // would outlive the transfer it stands for.
  EXPECT_FALSE(bTxBusy);
  EXPECT_FALSE(bRxArmed);
  // The count is not the id of a UART and has to be refused.
  EXPECT_NE(Port_iUartDeInit(PORT_UART_COUNT), 0);
}

TEST(Stm32mp1Pins, Usart3TakesItsPinsAsTheTableSays) {
  ChipRegisters::instance().clear();
  leave_gpio_port_used('B');
  ASSERT_EQ(PortStm32mp1_iInitUsart3(), 0);
  // The two pins take different alternate functions, 7 on PB10 and 8 on PB12, at shifts 8 and 16
  // of AFRH.
  expect_pins({{'B', 10, 7, 0, 0, 0}, {'B', 12, 8, 0, 0, 0}});
}

}  // namespace
}  // namespace m4_test
