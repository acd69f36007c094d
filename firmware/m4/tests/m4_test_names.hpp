// The host tests build once per model; their suite names carry the model so
// that the CTest names of the builds differ (StageWalkK61, StageWalkK32).
#pragma once

#define M4_TEST_CAT2(a, b) a##b
#define M4_TEST_CAT(a, b) M4_TEST_CAT2(a, b)
#define M4_SUITE(name) M4_TEST_CAT(name, M4_TEST_MODEL)

namespace m4_test {

// The K32 build, whose LEDs, reports and chips differ.
constexpr bool kK32 =
#if defined(M4_MODEL_K32)
    true;
#else
    false;
#endif

}  // namespace m4_test
