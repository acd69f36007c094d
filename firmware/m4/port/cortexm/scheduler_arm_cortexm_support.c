/*
 * Pre-emption through PendSV: the handler returns into the scheduler in
 * thread mode, and the scheduler returns through vReturnToPreemptedTask and
 * the NMI into the interrupted code. Nothing in the firmware pends PendSV;
 * the NMI serves only this path.
 */
#include <stdint.h>

#include "scheduler/scheduler_core.h"

/* The exception return value PendSV was entered with. */
uint32_t uPendSVExcReturn;

void vSchedulePreempting(void);
void vReturnToPreemptedTask(void);

/* Entered from PendSV's fake frame with interrupts disabled. */
void vSchedulePreempting(void) { Sch_vSchedule(); }

/* Clears the floating-point context flag, so that the NMI stacks a basic
 * frame, then pends the NMI and waits for it. */
__attribute__((naked)) void vReturnToPreemptedTask(void) {
  __asm volatile(
      "mrs r0, control\n\t"
      "bic r0, r0, #4\n\t"
      "msr control, r0\n\t"
      "isb\n\t"
      "ldr r0, =0xE000ED04\n\t" /* ICSR */
      "mov r1, #0x80000000\n\t" /* NMIPENDSET */
      "str r1, [r0]\n\t"
      "1: b 1b\n\t"
      ".ltorg");
}

/* Builds a basic frame {r0-r3, r12, lr, pc, xPSR} that returns into the
 * scheduler with vReturnToPreemptedTask as its link, keeping PRIMASK set. */
__attribute__((naked)) void PendSV_Handler(void) {
  __asm volatile(
      "cpsid i\n\t"
      "ldr r0, =uPendSVExcReturn\n\t"
      "str lr, [r0]\n\t"
      "ldr r0, =0xE000ED04\n\t" /* ICSR */
      "mov r1, #0x08000000\n\t" /* PENDSVCLR */
      "str r1, [r0]\n\t"
      "sub sp, sp, #32\n\t"
      "ldr r0, =vReturnToPreemptedTask\n\t"
      "str r0, [sp, #20]\n\t"
      "ldr r0, =vSchedulePreempting\n\t"
      "bic r0, r0, #1\n\t"
      "str r0, [sp, #24]\n\t"
      "mov r0, #0x01000000\n\t" /* xPSR: Thumb */
      "str r0, [sp, #28]\n\t"
      "ldr lr, =0xFFFFFFF9\n\t" /* thread mode, main stack, basic frame */
      "bx lr\n\t"
      ".ltorg");
}

/* Discards its own frame and resumes the code PendSV interrupted. */
__attribute__((naked)) void NMI_Handler(void) {
  __asm volatile(
      "add sp, sp, #32\n\t"
      "cpsie i\n\t"
      "ldr r0, =uPendSVExcReturn\n\t"
      "ldr lr, [r0]\n\t"
      "bx lr\n\t"
      ".ltorg");
}
