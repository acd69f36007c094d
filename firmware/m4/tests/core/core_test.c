/*
 * Gathers the suites of the portable core in one table for the runners and turns failed checks
 * into text. The check macros call the two formatting functions, which pass their line to the
 * runner's CoreTest_vReportFailure, and then leave the test.
 */
#include "tests/core/core_test.h"

#include <string.h>

#include "system/trace_format.h"
#include "system/trace_log.h"

extern const CoreTestSuite csSchedulerTests;
extern const CoreTestSuite csFsmTests;
extern const CoreTestSuite csPersistentDataTests;
extern const CoreTestSuite csUsbIdentityTests;
extern const CoreTestSuite csDebouncerTests;
extern const CoreTestSuite csLedsConversionTests;
extern const CoreTestSuite csLedsAnimationTests;
extern const CoreTestSuite csKeybedVelocityTests;
extern const CoreTestSuite csKeybedAftertouchTests;

const CoreTestSuite *const capsCoreTestSuites[] = {
    &csSchedulerTests, &csFsmTests, &csPersistentDataTests, &csUsbIdentityTests, &csDebouncerTests,
    &csLedsConversionTests, &csLedsAnimationTests, &csKeybedVelocityTests, &csKeybedAftertouchTests,
};
const uint32_t cuCoreTestSuiteCount = CORE_TEST_COUNT(capsCoreTestSuites);

void CoreTest_vFail(const char *pcFile, int iLine, const char *pcText) {
  char acText[256];
  (void)TraceFormat_uPrint(acText, sizeof acText, "%s:%d: check failed: %s", pcFile, iLine, pcText);
  CoreTest_vReportFailure(acText);
}

void CoreTest_vFailValues(const char *pcFile, int iLine, const char *pcActual, unsigned long uActual,
                          unsigned long uExpected) {
  char acText[256];
  (void)TraceFormat_uPrint(acText, sizeof acText, "%s:%d: %s is %lu (0x%lx), expected %lu (0x%lx)", pcFile, iLine,
                           pcActual, uActual, uActual, uExpected, uExpected);
  CoreTest_vReportFailure(acText);
}

/* The text is compared as a beginning, so a caller who needs the whole line ends pcLine with a
   newline. */
int CoreTest_bTraceHasLine(const char *pcLevel, const char *pcLine) {
  const char *pcRing = TraceLog_pcGetBuffer();
  /* A hit with another level or without a stamp does not end the search. The distance from the
     start is tested first, because pc[-18] would otherwise lie before the buffer. */
  for (const char *pc = strstr(pcRing, pcLine); pc != NULL; pc = strstr(pc + 1, pcLine)) {
    /* "[sssss.mmm][LEVEL]" is 18 characters */
    if (pc - pcRing >= 18 && strncmp(pc - 6, pcLevel, 5) == 0 && pc[-18] == '[' && pc[-12] == '.') {
      return 1;
    }
  }
  return 0;
}
