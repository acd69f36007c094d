// Checks that a driver's de-initialisation returns its registers to the
// reset state it found, on the chip register file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/chip/chip_registers.hpp"

namespace m4_test {

// GPIO ports come out of reset with every pin analog.
inline void reset_gpio_port(uint32_t base) {
  ChipRegisters::instance().write(base + 0x00u, 0xFFFFFFFFu);
  for (uint32_t offset : {0x04u, 0x08u, 0x0Cu, 0x20u, 0x24u}) {
    ChipRegisters::instance().write(base + offset, 0u);
  }
}

inline std::vector<uint32_t> values_of(const std::vector<uint32_t> &addresses) {
  std::vector<uint32_t> values;
  for (uint32_t address : addresses) {
    values.push_back(ChipRegisters::instance().value(address));
  }
  return values;
}

// The last write to a set/clear register pair's clear half carries the bit.
inline bool clock_stopped_last(uint32_t set_register, uint32_t clear_register, uint32_t bit) {
  for (auto it = ChipRegisters::instance().writes().rbegin(); it != ChipRegisters::instance().writes().rend(); ++it) {
    if (it->first == clear_register && (it->second & bit) != 0u) {
      return true;
    }
    if (it->first == set_register && (it->second & bit) != 0u) {
      return false;
    }
  }
  return false;
}

}  // namespace m4_test
