// The LED buses' pins as SPI3's and SPI5's set-up writes them.
#include <gtest/gtest.h>

#include "tests/chip/stm32mp1_pins.hpp"

// C's designated array entries, and the byte-wide data registers the
// transfers reach through pointers (never run here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wint-to-pointer-cast"
extern "C" {
#include "port/stm32mp1/port_stm32mp1_spi.c"
}
#pragma GCC diagnostic pop

namespace m4_test {
namespace {

TEST(Stm32mp1Pins, Spi3AndSpi5TakeTheirPinsAsTheTableSays) {
  ChipRegisters::instance().clear();
  for (char port : {'C', 'F', 'H'}) {
    leave_gpio_port_used(port);
  }
  ASSERT_EQ(PortStm32mp1_iInitSpi(PORT_SPI3), 0);
  ASSERT_EQ(PortStm32mp1_iInitSpi(PORT_SPI5), 0);
  expect_pins({{'C', 10, 6, 0, 0, 0}, {'C', 11, 6, 0, 0, 0}, {'C', 12, 6, 0, 0, 0},
               {'H', 6, 5, 0, 0, 0}, {'H', 7, 5, 0, 0, 0}, {'F', 9, 5, 0, 0, 0}});
}

}  // namespace
}  // namespace m4_test
