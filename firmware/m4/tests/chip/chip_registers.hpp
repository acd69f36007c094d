// A register file standing in for the STM32MP1's, for host tests of chip-side
// units: every write is logged in order, reads give the last value written
// with the ready flags of the clock tree as the chip would raise them (an
// oscillator or PLL switched on is ready, a source or divider register's
// bit 31 is set). Include before the unit's source.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace m4_test {

class ChipRegisters {
 public:
  static ChipRegisters &instance() {
    static ChipRegisters registers;
    return registers;
  }
  void clear() {
    values_.clear();
    writes_.clear();
  }
  void write(uint32_t address, uint32_t value) {
    values_[address] = value;
    writes_.emplace_back(address, value);
  }
  uint32_t read(uint32_t address) const;
  uint32_t value(uint32_t address) const {
    auto found = values_.find(address);
    return found == values_.end() ? 0u : found->second;
  }
  const std::vector<std::pair<uint32_t, uint32_t>> &writes() const { return writes_; }

 private:
  std::map<uint32_t, uint32_t> values_;
  std::vector<std::pair<uint32_t, uint32_t>> writes_;
};

class ChipRegister {
 public:
  explicit ChipRegister(uint32_t address) : address_(address) {}
  ChipRegister &operator=(uint32_t value) {
    ChipRegisters::instance().write(address_, value);
    return *this;
  }
  ChipRegister &operator|=(uint32_t bits) { return *this = static_cast<uint32_t>(*this) | bits; }
  ChipRegister &operator&=(uint32_t bits) { return *this = static_cast<uint32_t>(*this) & bits; }
  operator uint32_t() const { return ChipRegisters::instance().read(address_); }

 private:
  uint32_t address_;
};

}  // namespace m4_test

#define STM32MP1_REG(address) (m4_test::ChipRegister(address))
