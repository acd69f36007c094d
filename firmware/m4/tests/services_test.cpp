// Log ring and format, fatal stop, time stamps, serial seed and register
// checks, on the simulator.
#include <zlib.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/m4_test_names.hpp"
#include "tests/sim_fixture.hpp"

extern "C" {
#include "board/sanity_checkers.h"
#include "port/port.h"
#include "system/error_handler.h"
#include "system/time_stamp.h"
#include "system/trace_format.h"
#include "system/trace_log.h"
}

namespace m4_test {
namespace {

// Checks the firmware's small services one by one against an independent result: the host's
// snprintf, zlib's crc32 or values written out here. Each test begins with a freshly powered
// simulator, so the trace is empty and the time is zero until the test changes them.
#define SERVICES M4_SUITE(Services)
class SERVICES : public SimTest {};

// Formats into a buffer of the given size (the pattern stays a literal, so
// that the compiler checks it against the arguments).
#define FORMAT_INTO(size, ...)                        \
  ([&] {                                              \
    char text[128];                                   \
    TraceFormat_uPrint(text, (size), __VA_ARGS__);    \
    return std::string(text);                         \
  }())
// 128 is the size of the macro's own buffer, so FORMAT_INTO must not be given a larger size.
#define format(...) FORMAT_INTO(128, __VA_ARGS__)

TEST_F(SERVICES, FormatterAgreesWithPrintfOnTheFirmwaresFormats) {
  char expected[128];
  std::snprintf(expected, sizeof expected, "[%05ld.%03ld]", 12L, 7L);
  EXPECT_EQ(format("[%05ld.%03ld]", 12L, 7L), expected);
  std::snprintf(expected, sizeof expected, "0x%08lx 0x%08lx", 0x5a00620cUL, 0x4000UL);
  EXPECT_EQ(format("0x%08lx 0x%08lx", 0x5a00620cUL, 0x4000UL), expected);
  // Edge values: LONG_MIN has no positive counterpart in a long, and 4000000000 would turn
  // negative if it were printed as a signed 32-bit number.
  std::snprintf(expected, sizeof expected, "%d %ld %ld %u %X %lu %s %c %%", -12, LONG_MIN, 0L, 4000000000u, 255u,
                ULONG_MAX, "name", 'x');
  EXPECT_EQ(format("%d %ld %ld %u %X %lu %s %c %%", -12, LONG_MIN, 0L, 4000000000u, 255u, ULONG_MAX, "name", 'x'),
            expected);
  // The width includes the sign, and zeros go after it: "  -42|-0042|  a".
  std::snprintf(expected, sizeof expected, "%5d|%05d|%3s", -42, -42, "a");
  EXPECT_EQ(format("%5d|%05d|%3s", -42, -42, "a"), expected);

  // Size 4 leaves room for three characters and the closing zero.
  EXPECT_EQ(FORMAT_INTO(4, "abcdef"), "abc");
}

TEST_F(SERVICES, TraceRingWrapsAfterPosition2046) {
  // Fills positions 0 to 2045, so X takes 2046, the last one used, and Y and Z continue at 0 and
  // 1.
  std::string filler(2046, 'a');
  TraceLog_vAppend(filler.data(), static_cast<uint32_t>(filler.size()));
  TraceLog_vAppend("XYZ", 3);
  const char *ring = TraceLog_pcGetBuffer();
  EXPECT_EQ(ring[2045], 'a');
  EXPECT_EQ(ring[2046], 'X');
  EXPECT_EQ(ring[0], 'Y');
  EXPECT_EQ(ring[1], 'Z');
  EXPECT_EQ(ring[2], '\0');  // a zero always follows the latest character
  EXPECT_EQ(ring[3], 'a');
  // The last byte stays zero, so the buffer is a terminated string even when the ring is full.
  EXPECT_EQ(ring[2047], '\0');
  EXPECT_EQ(TraceLog_uGetWritePosition(), 2u);
}

TEST_F(SERVICES, ErrorHandlerLogsItsCallerAndStops) {
  Sim_vRunUntil(us(1234));
  // False means that the guarded call did not return normally: the handler stopped the processor.
  EXPECT_FALSE(Sim_bRunGuarded([] { Error_Handler(); }));
  EXPECT_TRUE(Sim_bHalted());
  std::string trace = Sim_pcGetTrace();
  // rfind with position 0 matches only at the start of the trace. The address differs between
  // builds, so the comparison ends before it.
  EXPECT_EQ(trace.rfind("[00001.234][ERR  ]Error_Handler called with return address: 0x", 0), 0u) << trace;
  EXPECT_NE(trace.find(".\n"), std::string::npos);
}

TEST_F(SERVICES, NanosecondsNeverWrapAroundAfterTheReload) {
  // SysTick counts down, so 208879 comes right after the reload. The first three counts must give
  // 0 rather than a wrapped difference. From 208877 on, each count adds about 4.78 ns: at 104438
  // that is 104439 counts, or 499'348 ns. Count 0 stays below a full millisecond.
  struct {
    uint32_t sysTick;
    uint32_t nanoseconds;
  } const cases[] = {
      {208879, 0}, {208878, 0}, {208877, 0}, {208876, 4}, {104438, 499'348}, {0, 998'693},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(TimeStamp_uNanosecondsFromSysTick(c.sysTick), c.nanoseconds) << c.sysTick;
  }
  Sim_vRunUntil(1'234'500);
  uint32_t nanoseconds = 0;
  EXPECT_EQ(HAL_GetTickWithNanoseconds(&nanoseconds), 1234u);
  // The tolerance allows for the conversion's small deviation, as in the 499'348 for the middle of
  // the tick above.
  EXPECT_NEAR(nanoseconds, 500'000, 2'000);
}

TEST_F(SERVICES, SerialSeedIsTheZlibCrcOfTheUniqueId) {
  const uint32_t ids[][3] = {{0x00230041u, 0x3438510Bu, 0x36383330u}, {0, 0, 0}, {0xFFFFFFFFu, 1u, 0x80000000u}};
  for (const auto &id : ids) {
    Sim_vSetUniqueId(id);
    unsigned char bytes[12];
    // Copies the words in the host's byte order; on a little-endian host the first ID begins 41 00
    // 23 00.
    std::memcpy(bytes, id, sizeof bytes);
    EXPECT_EQ(Port_uCrcUniqueId(), crc32(0, bytes, sizeof bytes));
  }
}

TEST_F(SERVICES, SanityChecksReportEveryMismatchWithExpectedAndObserved) {
  EXPECT_EQ(Sanity_Checker_eGetStatusApplication(), SANITY_CHECK_PASSED);  // before any run
  EXPECT_EQ(Sanity_Checker_eVerifyRegistersApplication(), SANITY_CHECK_PASSED);
  EXPECT_EQ(std::string(Sim_pcGetTrace()), "");

  // The bits outside the mask are all set but must not count: the log shows 0x00000005 as
  // observed.
  Sim_vSetRegister(0x500008E0u, 0xFFFFFFF5u);  // SPI4/5 kernel clock: 5 under the mask
  // Each pin has two speed bits, so pin 7 uses bits 14 and 15, and speed 1 is the expected
  // 0x00004000.
  Sim_vSetRegister(0x50008008u, 0x0u);         // PG7 speed 0 instead of 1
  EXPECT_EQ(Sanity_Checker_eVerifyRegistersApplication(), SANITY_CHECK_FAILED);
  EXPECT_EQ(Sanity_Checker_eGetStatusApplication(), SANITY_CHECK_FAILED);
  // The whole trace is compared, so the order of the checks matters, and the first mismatch must
  // not end the run.
  std::string expected =
      "[00000.000][ERR  ]Sanity check failed. Register 0x500008e0: Expected: 0x00000000, Observed: 0x00000005\n";
#if !defined(M4_MODEL_K32)  // the K32 checks only the two kernel clocks
  expected +=
      "[00000.000][ERR  ]Sanity check failed. Register 0x50008008: Expected: 0x00004000, Observed: 0x00000000\n";
#endif
  EXPECT_EQ(std::string(Sim_pcGetTrace()), expected);
}

}  // namespace
}  // namespace m4_test
