// The interrupt lines the chip side's drivers turn off and back on, standing
// in for the NVIC; and the few port functions those drivers call.
#pragma once

#include <set>

extern "C" {
#include "port/port.h"
}

namespace m4_test {

// Lines main has enabled (restoring one it never enabled does nothing).
struct ChipIrqs {
  std::set<PortIrq> enabled_by_main;
  std::set<PortIrq> on;
  static ChipIrqs &instance() {
    static ChipIrqs irqs;
    return irqs;
  }
};

}  // namespace m4_test
