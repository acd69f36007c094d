/*
 * A small harness for the tests of the firmware's portable core, written
 * once in C and run by GoogleTest on the host and by a semihosting runner on
 * QEMU's Cortex-M4. A check that fails reports and ends the test function.
 */
#ifndef CORE_TEST_H
#define CORE_TEST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  const char *pcName;
  void (*pfRun)(void);
} CoreTestCase;

typedef struct {
  const char *pcName;
  const CoreTestCase *pasCases;
  uint32_t uCount;
} CoreTestSuite;

extern const CoreTestSuite *const capsCoreTestSuites[];
extern const uint32_t cuCoreTestSuiteCount;

/* Supplied by each runner: the firmware's reset state before every case,
 * and where failure reports go. */
void CoreTest_vResetFirmware(void);
void CoreTest_vReportFailure(const char *pcText);

void CoreTest_vFail(const char *pcFile, int iLine, const char *pcText);
void CoreTest_vFailValues(const char *pcFile, int iLine, const char *pcActual, unsigned long uActual,
                          unsigned long uExpected);
/* True when the trace ring holds a line "[sssss.mmm][LEVEL]" + pcLine. */
int CoreTest_bTraceHasLine(const char *pcLevel, const char *pcLine);

#define CORE_CHECK(condition)                              \
  do {                                                     \
    if (!(condition)) {                                    \
      CoreTest_vFail(__FILE__, __LINE__, #condition);      \
      return;                                              \
    }                                                      \
  } while (0)

#define CORE_CHECK_EQ(actual, expected)                                                                 \
  do {                                                                                                  \
    unsigned long uActual_ = (unsigned long)(actual);                                                   \
    unsigned long uExpected_ = (unsigned long)(expected);                                               \
    if (uActual_ != uExpected_) {                                                                       \
      CoreTest_vFailValues(__FILE__, __LINE__, #actual, uActual_, uExpected_);                          \
      return;                                                                                           \
    }                                                                                                   \
  } while (0)

#define CORE_TEST_COUNT(cases) ((uint32_t)(sizeof(cases) / sizeof((cases)[0])))

#ifdef __cplusplus
}
#endif

#endif
