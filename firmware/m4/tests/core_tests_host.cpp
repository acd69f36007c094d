// Runs the core's C tests (tests/core/) as GoogleTest cases on the simulator.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "tests/core/core_test.h"
#include "tests/m4_test_names.hpp"

// Supplies the hooks the C tests call and turns each entry of the suite tables into one GoogleTest
// case. A case powers the simulator on and then runs its function guarded, so a stop of the
// firmware fails that case with its trace.
extern "C" void CoreTest_vResetFirmware(void) { Sim_vPowerOn(); }

extern "C" void CoreTest_vReportFailure(const char *pcText) { ADD_FAILURE() << pcText; }

namespace {

struct CoreCase {
  const CoreTestSuite *suite;
  const CoreTestCase *test;
};

std::vector<CoreCase> allCases() {
  std::vector<CoreCase> cases;
  for (uint32_t s = 0; s < cuCoreTestSuiteCount; ++s) {
    const CoreTestSuite *suite = capsCoreTestSuites[s];
    for (uint32_t c = 0; c < suite->uCount; ++c) {
      cases.push_back({suite, &suite->pasCases[c]});
    }
  }
  return cases;
}

// Keeps the CTest names stable: the case's name, not its addresses.
void PrintTo(const CoreCase &c, std::ostream *out) { *out << c.suite->pcName << '.' << c.test->pcName; }

class CoreTest : public testing::TestWithParam<CoreCase> {};

TEST_P(CoreTest, Passes) {
  CoreTest_vResetFirmware();
  ASSERT_TRUE(Sim_bRunGuarded(GetParam().test->pfRun)) << "the firmware stopped:\n" << Sim_pcGetTrace();
}

// The extra macro level expands M4_TEST_MODEL before GoogleTest pastes the prefix into a name.
#define M4_INSTANTIATE(prefix, ...) INSTANTIATE_TEST_SUITE_P(prefix, __VA_ARGS__)
M4_INSTANTIATE(M4_TEST_MODEL, CoreTest, testing::ValuesIn(allCases()),
               [](const testing::TestParamInfo<CoreCase> &info) {
                 // An underscore, because GoogleTest accepts no point in a test name.
                 return std::string(info.param.suite->pcName) + "_" + info.param.test->pcName;
               });

}  // namespace
