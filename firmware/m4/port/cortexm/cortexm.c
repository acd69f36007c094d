/* The parts of the port that only need the Cortex-M4 core. */
#include "port/cortexm/cortexm.h"

#include "port/port.h"

#define CORTEXM_REG(address) (*(volatile uint32_t *)(address))
#define CORTEXM_SYST_CSR CORTEXM_REG(0xE000E010u)
#define CORTEXM_SYST_RVR CORTEXM_REG(0xE000E014u)
#define CORTEXM_SYST_CVR CORTEXM_REG(0xE000E018u)
#define CORTEXM_SCB_AIRCR CORTEXM_REG(0xE000ED0Cu)
#define CORTEXM_SCB_SHPR ((volatile uint8_t *)0xE000ED18u) /* system handlers 4..15 */
#define CORTEXM_NVIC_ISER ((volatile uint32_t *)0xE000E100u)
#define CORTEXM_NVIC_ICER ((volatile uint32_t *)0xE000E180u)
#define CORTEXM_NVIC_IPR ((volatile uint8_t *)0xE000E400u)

/* The implemented bits are the upper four of each priority byte, so priority 1 is stored as 0x10. */
#define CORTEXM_PRIORITY_SHIFT 4u /* four implemented priority bits */
/* The register ignores writes that lack this key in the upper half. */
#define CORTEXM_AIRCR_KEY 0x05FA0000u
#define CORTEXM_AIRCR_PRIGROUP_ALL_PREEMPT (3u << 8)

static volatile uint32_t uTickMs;

void SysTick_Handler(void) { uTickMs++; }

/* The mask is read before interrupts are disabled, so nested pairs work: the inner restore puts
   back 1 and interrupts stay off. */
uint32_t Port_uIrqSaveDisable(void) {
  uint32_t uMask;
  __asm volatile("mrs %0, primask\n\tcpsid i" : "=r"(uMask)::"memory");
  return uMask;
}

void Port_vIrqRestore(uint32_t uMask) { __asm volatile("msr primask, %0" ::"r"(uMask) : "memory"); }

void Port_vIrqDisable(void) { __asm volatile("cpsid i" ::: "memory"); }

void Port_vIrqEnable(void) { __asm volatile("cpsie i" ::: "memory"); }

/* IPSR holds the active exception's number, which is 0 in thread mode. */
bool Port_bInInterrupt(void) {
  uint32_t uIpsr;
  __asm volatile("mrs %0, ipsr" : "=r"(uIpsr));
  return uIpsr != 0u;
}

uint32_t Port_uClz(uint32_t uValue) {
  uint32_t uZeros;
  __asm("clz %0, %1" : "=r"(uZeros) : "r"(uValue));
  return uZeros;
}

M4_NORETURN void Port_vStop(void) {
  Port_vIrqDisable();
  for (;;) {
  }
}

uint32_t Port_uGetTickMs(void) { return uTickMs; }

uint32_t Port_uGetSysTickValue(void) { return CORTEXM_SYST_CVR; }

/* Needs the SysTick interrupt to be served, or the loop never ends. The unsigned difference stays
   right when the tick counter wraps. */
void Port_vDelayMs(uint32_t uMilliseconds) {
  uint32_t uStart = uTickMs;
  /* One more tick, so that at least the full time passes. */
  while (uTickMs - uStart < uMilliseconds + 1u) {
  }
}

/* The byte array starts at exception 4, so SysTick (15) is byte 11; lower numbers have no entry. */
static void vSetSystemPriority(uint32_t uException, uint32_t uPriority) {
  CORTEXM_SCB_SHPR[uException - 4u] = (uint8_t)(uPriority << CORTEXM_PRIORITY_SHIFT);
}

void CortexM_vStartSysTick(uint32_t uCoreClockHz, uint32_t uPriority) {
  /* The counter passes through reload + 1 values: 208,880,000 Hz gives 208879. */
  CORTEXM_SYST_RVR = uCoreClockHz / 1000u - 1u;
  /* Any write clears the counter, so the first period is a full one. */
  CORTEXM_SYST_CVR = 0;
  vSetSystemPriority(15, uPriority);
  CORTEXM_SYST_CSR = 7u; /* processor clock, interrupt, enable */
}

void CortexM_vInitExceptionPriorities(void) {
  CORTEXM_SCB_AIRCR = CORTEXM_AIRCR_KEY | CORTEXM_AIRCR_PRIGROUP_ALL_PREEMPT;
  static const uint8_t cauAtPriority1[] = {4, 5, 6, 11, 12, 15}; /* faults, SVCall, debug monitor, SysTick */
  for (uint32_t i = 0; i < sizeof cauAtPriority1; i++) {
    vSetSystemPriority(cauAtPriority1[i], 1u);
  }
  /* At the lowest priority PendSV cannot pre-empt another handler. */
  vSetSystemPriority(14, 15u); /* PendSV */
}

void CortexM_vEnableIrq(uint32_t uIrqNumber, uint32_t uPriority) {
  /* Set before enabling, since a pending interrupt may fire at once. */
  CORTEXM_NVIC_IPR[uIrqNumber] = (uint8_t)(uPriority << CORTEXM_PRIORITY_SHIFT);
  /* Zero bits have no effect here, so no read-modify-write is needed. Interrupt 37 is bit 5 of
     word 1. */
  CORTEXM_NVIC_ISER[uIrqNumber / 32u] = 1u << (uIrqNumber % 32u);
}

void CortexM_vDisableIrq(uint32_t uIrqNumber) { CORTEXM_NVIC_ICER[uIrqNumber / 32u] = 1u << (uIrqNumber % 32u); }
