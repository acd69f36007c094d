// A freshly powered simulator for each test, and helpers to read its state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include "main/main_fsm.h"
#include "scheduler/scheduler_core.h"
#include "sim/sim.h"
}

namespace m4_test {

constexpr uint64_t us(double milliseconds) { return static_cast<uint64_t>(milliseconds * 1000.0 + 0.5); }

inline std::vector<std::string> traceLines() {
  std::vector<std::string> lines;
  std::istringstream stream(Sim_pcGetTrace());
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Every firmware log line starts with its time stamp and level:
// ^\[\d{5}\.\d{3}\]\[(ERR  |WARN )\]
inline bool isLogLine(const std::string &line) {
  const std::string shape = "[ddddd.ddd][";
  if (line.size() < 18) {
    return false;
  }
  for (size_t i = 0; i < shape.size(); ++i) {
    bool matches = shape[i] == 'd' ? line[i] >= '0' && line[i] <= '9' : line[i] == shape[i];
    if (!matches) {
      return false;
    }
  }
  const std::string level = line.substr(12, 6);
  return level == "ERR  ]" || level == "WARN ]";
}

inline const SchStatsRecord &stats(uint32_t index) {
  SchStatsRecord *record = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(Sch_eGetPtrStats(index, &record, &size), SCH_OK);
  return *record;
}

class SimTest : public testing::Test {
 protected:
  void SetUp() override { Sim_vPowerOn(); }

  // Runs in steps and returns the virtual time at which the main state
  // machine was first seen in the wanted state, or 0 when not by the limit.
  static uint64_t runUntilMainState(uint32_t state, uint64_t limitUs, uint64_t stepUs = 100) {
    for (uint64_t t = Sim_uGetNowUs(); t <= limitUs; t += stepUs) {
      Sim_vRunUntil(t);
      if (eStateMainFSM == state) {
        return Sim_uGetNowUs();
      }
    }
    return 0;
  }
};

}  // namespace m4_test
