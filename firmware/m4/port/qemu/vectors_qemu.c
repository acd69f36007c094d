/* Vector table of the QEMU test board: the system exceptions only. */
#include "port/cortexm/startup.h"

/* The first entry is the initial stack pointer, the others handlers. */
typedef union {
  void *pvStack;
  void (*pfHandler)(void);
} Vector;

#define HANDLER(name) {.pfHandler = (name)}

__attribute__((section(".isr_vector"), used)) static const Vector capfVectors[16] = {
    {.pvStack = &_estack}, HANDLER(Reset_Handler),    HANDLER(NMI_Handler), HANDLER(HardFault_Handler), HANDLER(MemManage_Handler), HANDLER(BusFault_Handler),
    HANDLER(UsageFault_Handler), {0}, {0}, {0}, {0}, HANDLER(SVC_Handler), HANDLER(DebugMon_Handler), {0}, HANDLER(PendSV_Handler), HANDLER(SysTick_Handler),
};
