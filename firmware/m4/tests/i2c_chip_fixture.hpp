// A chip on the simulated I2C1 for tests: a register file with a register
// pointer that a write sets (its first byte) and reads advance, and that
// stays silent while its reset line is low.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

extern "C" {
#include "sim/sim.h"
#include "sim/sim_i2c.h"
}

namespace m4_test {

struct RegisterChip {
  std::array<uint8_t, 256> registers{};
  uint8_t pointer = 0;
  std::vector<std::vector<uint8_t>> writes;  // every write, register number first
  uint32_t reads = 0;
  char resetPort = 0;  // 0: no reset line
  uint32_t resetPin = 0;

  bool silent() const { return resetPort != 0 && !Sim_bReadPin(resetPort, resetPin); }

  static bool write(void *chip, const uint8_t *bytes, uint32_t length) {
    auto *self = static_cast<RegisterChip *>(chip);
    if (self->silent() || length == 0) {
      return false;
    }
    self->writes.emplace_back(bytes, bytes + length);
    self->pointer = bytes[0];
    for (uint32_t i = 1; i < length; ++i) {
      self->registers[static_cast<uint8_t>(bytes[0] + i - 1)] = bytes[i];
    }
    return true;
  }

  static bool read(void *chip, uint8_t *bytes, uint32_t length) {
    auto *self = static_cast<RegisterChip *>(chip);
    if (self->silent()) {
      return false;
    }
    ++self->reads;
    for (uint32_t i = 0; i < length; ++i) {
      bytes[i] = self->registers[static_cast<uint8_t>(self->pointer + i)];
    }
    return true;
  }

  void attach(uint8_t address) {
    SimI2cChip chip{write, read, this};
    SimI2c_vAttach(address, &chip);
  }
};

}  // namespace m4_test
