// I2C1's de-initialisation and set-up anew, as the bus repair runs them.
#include <gtest/gtest.h>

#include "tests/chip/chip_irqs.hpp"
#include "tests/chip/stm32mp1_peripheral_reset.hpp"
#include "tests/chip/stm32mp1_pins.hpp"

// C's compound assignments to volatile error flags, deprecated in C++20.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvolatile"
extern "C" {
#include "port/stm32mp1/port_stm32mp1_i2c.c"
}
#pragma GCC diagnostic pop

namespace m4_test {
namespace {

const uint32_t kPortF = STM32MP1_GPIOA + 0x5000u;
// Each DMAMUX1 channel has one 4-byte register, and channels 8 to 15 serve DMA2, so stream 6 is
// channel 14, at offset 56.
const uint32_t kDmaRequest = STM32MP1_DMAMUX1 + 4u * (8u + 6u);
const std::vector<uint32_t> kPinAndDmaRegisters = {kPortF + STM32MP1_GPIO_MODER, kPortF + STM32MP1_GPIO_OTYPER,
                                                   kPortF + STM32MP1_GPIO_AFRH, kDmaRequest};

void no_callback(void) {}
void no_error(uint32_t) {}
const PortI2cCallbacks kCallbacks = {no_callback, no_callback, no_error};

// Each test starts from I2C1 as it stands after main's start. The two snapshots hold the registers
// of kPinAndDmaRegisters in that order, so they compare element by element.
class I2c1Reset : public ::testing::Test {
 protected:
  void SetUp() override {
    ChipRegisters::instance().clear();
    reset_gpio_port(kPortF);
    // Taken before the driver writes anything. The DMA request register was not written since the
    // clear, so it reads 0.
    reset_ = values_of(kPinAndDmaRegisters);
    ChipIrqs::instance() = {};
    // main's start: the peripheral's set-up, then its interrupts.
    ASSERT_EQ(PortStm32mp1_iInitI2c1(), 0);
    // Has to be filled by hand, as restoring a line that is not in this set leaves it off.
    ChipIrqs::instance().enabled_by_main = {PORT_IRQ_I2C1_EV, PORT_IRQ_I2C1_ER};
    ChipIrqs::instance().on = ChipIrqs::instance().enabled_by_main;
    ASSERT_EQ(Port_iI2cInit(&kCallbacks), 0);
    set_up_ = values_of(kPinAndDmaRegisters);
  }
  std::vector<uint32_t> reset_, set_up_;
};

TEST_F(I2c1Reset, DeInitReturnsPinsDmaInterruptsAndClockToReset) {
  // Without a difference here, the comparison after DeInit would pass even if DeInit did nothing.
  ASSERT_NE(set_up_, reset_);
  ASSERT_EQ(Port_iI2cDeInit(), 0);
  EXPECT_EQ(values_of(kPinAndDmaRegisters), reset_);
  EXPECT_TRUE(ChipIrqs::instance().on.empty());
  // The clock is switched through separate set and clear registers, so the order of the writes
  // tells its state, not a stored value.
  EXPECT_TRUE(
      clock_stopped_last(STM32MP1_RCC_MC_APB1ENSETR, STM32MP1_RCC_MC_APB1ENCLRR, STM32MP1_RCC_APB1_I2C1EN));
  EXPECT_EQ(ChipRegisters::instance().value(STM32MP1_I2C1 + STM32MP1_I2C_CR1), 0u);
}

TEST_F(I2c1Reset, InitAfterDeInitSetsEverythingUpAgain) {
  ASSERT_EQ(Port_iI2cDeInit(), 0);
  ASSERT_EQ(Port_iI2cInit(&kCallbacks), 0);
  EXPECT_EQ(values_of(kPinAndDmaRegisters), set_up_);
  // DeInit has turned the lines off, so the sets match only if Init restores both.
  EXPECT_EQ(ChipIrqs::instance().on, ChipIrqs::instance().enabled_by_main);
  EXPECT_FALSE(
      clock_stopped_last(STM32MP1_RCC_MC_APB1ENSETR, STM32MP1_RCC_MC_APB1ENCLRR, STM32MP1_RCC_APB1_I2C1EN));
  EXPECT_EQ(ChipRegisters::instance().value(STM32MP1_I2C1 + STM32MP1_I2C_CR1), STM32MP1_I2C_CR1_PE);
}

TEST(Stm32mp1Pins, I2c1TakesItsPinsAsTheTableSays) {
  ChipRegisters::instance().clear();
  leave_gpio_port_used('F');
  ASSERT_EQ(PortStm32mp1_iInitI2c1(), 0);
  // PF14 and PF15 on alternate function 5, open drain as I2C lines need, no pull, speed 2.
  expect_pins({{'F', 14, 5, 1, 0, 2}, {'F', 15, 5, 1, 0, 2}});
}

}  // namespace
}  // namespace m4_test
