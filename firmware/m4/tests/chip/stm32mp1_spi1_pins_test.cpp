// The button bus's pins as SPI1's set-up writes them.
#include <gtest/gtest.h>

#include "tests/chip/stm32mp1_pins.hpp"

// C's designated array entries, and the byte-wide data registers the
// transfers reach through pointers (never run here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wint-to-pointer-cast"
extern "C" {
#include "port/stm32mp1/port_stm32mp1_spi1.c"
}
#pragma GCC diagnostic pop

namespace m4_test {
namespace {

TEST(Stm32mp1Pins, Spi1TakesItsPinsAsTheTableSays) {
  ChipRegisters::instance().clear();
  leave_gpio_port_used('Z');
  ASSERT_EQ(PortStm32mp1_iInitSpi1(), 0);
  expect_pins({{'Z', 0, 5, 0, 0, 0}, {'Z', 1, 5, 0, 0, 0}, {'Z', 3, 5, 0, 0, 0}});
}

}  // namespace
}  // namespace m4_test
