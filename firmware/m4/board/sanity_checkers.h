/*
 * Compares hardware registers that Linux and the boot loader set up with the
 * values this firmware depends on. Never changes a register.
 */
#ifndef SANITY_CHECKERS_H
#define SANITY_CHECKERS_H

#include <stdint.h>

typedef enum {
  SANITY_CHECK_PASSED = 0,
  SANITY_CHECK_FAILED = 1,
} SanityCheckStatus;

/* Results back to "passed" (the state at reset). */
void Sanity_Checker_vResetState(void);

/* Run every check, log each failure, store and return the result. */
SanityCheckStatus Sanity_Checker_eVerifyRegistersApplication(void);
SanityCheckStatus Sanity_Checker_eVerifyRegistersDFU(void);

SanityCheckStatus Sanity_Checker_eGetStatusApplication(void);

#endif
