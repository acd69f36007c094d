#include "port/qemu/semihosting.h"

#include <stdint.h>

#define SEMIHOSTING_SYS_WRITE0 0x04
#define SEMIHOSTING_SYS_EXIT 0x18
#define SEMIHOSTING_EXIT_SUCCESS 0x20026u /* ADP_Stopped_ApplicationExit */
#define SEMIHOSTING_EXIT_FAILURE 0x20023u /* ADP_Stopped_RunTimeErrorUnknown */

static uint32_t uCall(uint32_t uOperation, const void *pvArgument) {
  register uint32_t r0 __asm("r0") = uOperation;
  register const void *r1 __asm("r1") = pvArgument;
  __asm volatile("bkpt 0xAB" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

void Semihosting_vWrite(const char *pcText) { (void)uCall(SEMIHOSTING_SYS_WRITE0, pcText); }

_Noreturn void Semihosting_vExit(bool bSuccess) {
  (void)uCall(SEMIHOSTING_SYS_EXIT, (const void *)(uintptr_t)(bSuccess ? SEMIHOSTING_EXIT_SUCCESS
                                                                         : SEMIHOSTING_EXIT_FAILURE));
  for (;;) {
  }
}
