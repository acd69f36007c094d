#ifndef ERROR_HANDLER_H
#define ERROR_HANDLER_H

#include "system/compiler.h"

/* The fatal stop: logs the caller's return address and halts the processor.
 * Every initialisation step that fails ends here. */
M4_NORETURN void Error_Handler(void);

#endif
