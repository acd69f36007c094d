/* Runs the core's tests on QEMU's Cortex-M4 and prints "N passed, M failed". */
#include <stdbool.h>

#include "port/port.h"
#include "port/qemu/semihosting.h"
#include "system/core_state.h"
#include "system/trace_format.h"
#include "tests/core/core_test.h"

/* Carries the verdict from CoreTest_vReportFailure back to main, which clears it before each case.
   Several reports in one case still count as one failure. */
static bool bCaseFailed;

void CoreTest_vResetFirmware(void) {
  /* Interrupts come back on before the core's state is reset, so a case that left them disabled
     does not pass that on to the next. */
  Port_vIrqEnable();
  Core_vResetState();
}

void CoreTest_vReportFailure(const char *pcText) {
  bCaseFailed = true;
  Semihosting_vWrite(pcText);
  Semihosting_vWrite("\n");
}

int main(void) {
  (void)Port_iHalInit();
  uint32_t uPassed = 0;
  uint32_t uFailed = 0;
  for (uint32_t s = 0; s < cuCoreTestSuiteCount; s++) {
    const CoreTestSuite *psSuite = capsCoreTestSuites[s];
    for (uint32_t c = 0; c < psSuite->uCount; c++) {
      CoreTest_vResetFirmware();
      bCaseFailed = false;
      psSuite->pasCases[c].pfRun();
      if (bCaseFailed) {
        uFailed++;
        Semihosting_vWrite("FAILED ");
        Semihosting_vWrite(psSuite->pcName);
        Semihosting_vWrite(".");
        Semihosting_vWrite(psSuite->pasCases[c].pcName);
        Semihosting_vWrite("\n");
      } else {
        uPassed++;
      }
    }
  }
  /* Room for the largest counts: two numbers of 10 digits, 17 characters of text and the
     terminator make 38 bytes. */
  char acSummary[64];
  (void)TraceFormat_uPrint(acSummary, sizeof acSummary, "%lu passed, %lu failed\n", (unsigned long)uPassed,
                           (unsigned long)uFailed);
  Semihosting_vWrite(acSummary);
  /* A run of no cases proves nothing. */
  Semihosting_vExit(uFailed == 0u && uPassed != 0u);
}
