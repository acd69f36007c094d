/* Output and exit through the debugger's semihosting calls (QEMU). */
#ifndef SEMIHOSTING_H
#define SEMIHOSTING_H

#include <stdbool.h>

void Semihosting_vWrite(const char *pcText);
_Noreturn void Semihosting_vExit(bool bSuccess);

#endif
