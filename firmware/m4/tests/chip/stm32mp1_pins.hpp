// Checks a peripheral's pins against the board's pin table on the chip
// register file, from GPIO ports a former user left with every field set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/chip/chip_registers.hpp"

extern "C" {
#include "port/stm32mp1/stm32mp1_registers.h"
}

namespace m4_test {

// One row of the pin table. The numbers are raw register fields: open_drain 1 is open drain, pull
// is 0 for none, 1 for up and 2 for down, and speed runs from 0 to 3.
struct TablePin {
  char port;
  uint32_t pin;
  uint32_t alternate;
  uint32_t open_drain;
  uint32_t pull;
  uint32_t speed;
};

// Ports from A on lie 0x1000 apart, so 'F' gives GPIOA + 0x5000; Z has a base of its own.
inline uint32_t gpio_base(char port) {
  return port == 'Z' ? STM32MP1_GPIOZ : STM32MP1_GPIOA + 0x1000u * static_cast<uint32_t>(port - 'A');
}

// Inputs, open drain, pulled down, at the highest speed, alternate function 15.
inline void leave_gpio_port_used(char port) {
  // Call it before the driver's set-up. A driver that only ORs its bits in is then caught: 5 ORed
  // into an alternate function of 15 stays 15.
  const uint32_t base = gpio_base(port);
  for (auto [offset, value] : std::vector<std::pair<uint32_t, uint32_t>>{{STM32MP1_GPIO_MODER, 0u},
                                                                        {STM32MP1_GPIO_OTYPER, 0xFFFFu},
                                                                        {STM32MP1_GPIO_OSPEEDR, 0xFFFFFFFFu},
                                                                        {STM32MP1_GPIO_PUPDR, 0xAAAAAAAAu},
                                                                        {STM32MP1_GPIO_AFRL, 0xFFFFFFFFu},
                                                                        {STM32MP1_GPIO_AFRH, 0xFFFFFFFFu}}) {
    ChipRegisters::instance().write(base + offset, value);
  }
}

// Reads the last value written, without side effects. The mode of PF14, for instance, is shift 28
// with mask 3.
inline uint32_t field(char port, uint32_t offset, uint32_t shift, uint32_t mask) {
  return (ChipRegisters::instance().value(gpio_base(port) + offset) >> shift) & mask;
}

inline void expect_pins(const std::vector<TablePin> &pins) {
  for (const TablePin &p : pins) {
    SCOPED_TRACE(std::string("P") + p.port + std::to_string(p.pin));
    EXPECT_EQ(field(p.port, STM32MP1_GPIO_MODER, 2u * p.pin, 3u), 2u);  // alternate function mode
    // Four bits per pin, pins 0 to 7 in AFRL and 8 to 15 in AFRH: pin 14 is in AFRH at shift 4 *
    // (14 % 8) = 24.
    EXPECT_EQ(field(p.port, p.pin < 8u ? STM32MP1_GPIO_AFRL : STM32MP1_GPIO_AFRH, 4u * (p.pin % 8u), 0xFu),
              p.alternate);
    EXPECT_EQ(field(p.port, STM32MP1_GPIO_OTYPER, p.pin, 1u), p.open_drain);
    EXPECT_EQ(field(p.port, STM32MP1_GPIO_PUPDR, 2u * p.pin, 3u), p.pull);
    EXPECT_EQ(field(p.port, STM32MP1_GPIO_OSPEEDR, 2u * p.pin, 3u), p.speed);
  }
}

}  // namespace m4_test
