/* Reset and the system exceptions of the Cortex-M4. The loader (remoteproc or
 * QEMU) places every loadable section, so only .bss is cleared here. */
#include <stdint.h>

extern uint32_t _sbss;
extern uint32_t _ebss;
int main(void);

#define CORTEXM_SCB_CPACR (*(volatile uint32_t *)0xE000ED88u)
#define CORTEXM_CPACR_FPU_FULL (0xFu << 20)

void Reset_Handler(void) {
  for (volatile uint32_t *pu = &_sbss; pu < &_ebss; pu++) {
    *pu = 0;
  }
  CORTEXM_SCB_CPACR |= CORTEXM_CPACR_FPU_FULL;
  __asm volatile("dsb\n\tisb");
  (void)main();
  for (;;) {
  }
}

/* Faults and unexpected interrupts stop here. */
void Default_Handler(void) {
  for (;;) {
  }
}

void HardFault_Handler(void) { Default_Handler(); }
void MemManage_Handler(void) { Default_Handler(); }
void BusFault_Handler(void) { Default_Handler(); }
void UsageFault_Handler(void) { Default_Handler(); }
void SVC_Handler(void) {}
void DebugMon_Handler(void) {}
