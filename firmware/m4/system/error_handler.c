#include "system/error_handler.h"

#include <stdint.h>

#include "port/port.h"
#include "system/trace_log.h"

/* Not inlined, so that the return address is the caller's. */
__attribute__((noinline)) _Noreturn void Error_Handler(void) {
  Port_vIrqDisable();
  TraceLog_vError("%s called with return address: 0x%08lx.\n", "Error_Handler",
                  (unsigned long)(uintptr_t)__builtin_return_address(0));
  Port_vStop();
}
