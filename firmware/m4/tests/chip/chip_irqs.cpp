#include "tests/chip/chip_irqs.hpp"

extern "C" {
#include "port/stm32mp1/port_stm32mp1_irq.h"

void PortStm32mp1_vDisableIrq(PortIrq eIrq) { m4_test::ChipIrqs::instance().on.erase(eIrq); }

void PortStm32mp1_vRestoreIrq(PortIrq eIrq) {
  auto &irqs = m4_test::ChipIrqs::instance();
  if (irqs.enabled_by_main.count(eIrq) != 0) {
    irqs.on.insert(eIrq);
  }
}

uint32_t Port_uGetTickMs(void) { return 0; }
uint32_t Port_uIrqSaveDisable(void) { return 0; }
void Port_vIrqRestore(uint32_t uMask) { (void)uMask; }
}
