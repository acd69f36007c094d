// The I2C bus arbiter: two users (priorities 9 and 10, free in the detached
// stage) ask for the bus; the test holds and releases it for them.
#include <string>
#include <vector>

#include "tests/i2c_chip_fixture.hpp"
#include "tests/m4_test_names.hpp"
#include "tests/sim_fixture.hpp"

extern "C" {
#include "arbiter/arbiter_i2c.h"
#include "port/port.h"
}

namespace m4_test {
namespace {

// Each number serves both as the task's priority and as the value in its grant event, by which
// userTask tells the two apart.
constexpr uint32_t kUserA = 9;
constexpr uint32_t kUserB = 10;
constexpr uint8_t kChip = 0x22;

// Shared by the tasks and the callbacks, in order of arrival; SetUp empties it, so no test sees
// the events of another.
std::vector<std::string> gEvents;

void userTask(SchEvent *event) {
  if (event->uSignal == 3) {
    gEvents.push_back(event->uValue == kUserA ? "granted A" : "granted B");
  }
}
// A grant takes a detour through the scheduler: the callback only posts signal 3, and the entry
// appears in gEvents once the user's task has run. The receive and error callbacks below write
// their entries directly.
void grantedA() { Sch_ePostEvent(kUserA, 3, kUserA); }
void grantedB() { Sch_ePostEvent(kUserB, 3, kUserB); }
void rxCompleteA() { gEvents.push_back("rx A"); }
void errorA(uint32_t code) { gEvents.push_back("error A " + std::to_string(code)); }

const ArbiterI2CCallbacks kCallbacksA = {grantedA, nullptr, rxCompleteA, errorA};
// Only the granted entry is filled in, which is enough for a request to be accepted.
const ArbiterI2CCallbacks kCallbacksB = {grantedB, nullptr, nullptr, nullptr};

SchEvent gQueueA[4];
SchEvent gQueueB[16];

#define ARBITER M4_SUITE(ArbiterI2C)
class ARBITER : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    gEvents.clear();
    ASSERT_TRUE(Sim_bBoot());
    ArbiterI2C_vCreateTask();
    ASSERT_EQ(Sch_eCreateTask(userTask, kUserA, gQueueA, 4, SCH_SIGNAL_INIT, 0), SCH_OK);
    ASSERT_EQ(Sch_eCreateTask(userTask, kUserB, gQueueB, 16, SCH_SIGNAL_INIT, 0), SCH_OK);
    chip.attach(kChip);
  }
  // Gives the arbiter and the user tasks one millisecond of simulated time to handle posted
  // events; us() converts from milliseconds. Without it a request stays merely queued.
  static void run() { Sim_vRunUntil(Sim_uGetNowUs() + us(1)); }
  // The bus counts as taken while the arbiter's own task is locked.
  static bool taken() { return Sch_eGetStatusLockTask(ARBITER_I2C_PRIORITY) != 0; }
  static std::string trace() { return Sim_pcGetTrace(); }

  RegisterChip chip;
};

TEST_F(ARBITER, GrantsStrictlyInOrderAndItsLockIsTheBusFlag) {
  // B asks first and is served first, so the order of the requests decides and not the users'
  // priorities. Both requests are queued before the arbiter gets to run.
  EXPECT_EQ(ArbiterI2C_eRequestAccess(&kCallbacksB), 0);
  EXPECT_EQ(ArbiterI2C_eRequestAccess(&kCallbacksA), 0);
  run();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"granted B"}));
  EXPECT_TRUE(taken());
  run();
  EXPECT_EQ(gEvents.size(), 1u);  // A waits however long B holds the bus

  EXPECT_EQ(ArbiterI2C_eReleaseAccess(), 0);
  run();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"granted B", "granted A"}));
  EXPECT_TRUE(taken());
  EXPECT_EQ(ArbiterI2C_eReleaseAccess(), 0);
  // With nobody waiting, the release itself clears the flag, so no run is needed before this
  // check.
  EXPECT_FALSE(taken());
  EXPECT_EQ(trace(), "");
}

TEST_F(ARBITER, ReleaseAndReInitWithoutHoldingAreRefused) {
  EXPECT_EQ(ArbiterI2C_eReleaseAccess(), 1);
  EXPECT_EQ(ArbiterI2C_eReInitBus(), 1);
  const std::vector<std::string> lines = traceLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(isLogLine(lines[0]));
  // The prefix is 18 characters long: 11 for "[sssss.mmm]" and 7 for "[ERR  ]".
  EXPECT_EQ(lines[0].substr(18), "ArbiterI2C_eReleaseAccess: Bus was not taken!");
  EXPECT_EQ(lines[1].substr(18), "ArbiterI2C_eReInitBus: Bus was not taken!");
}

TEST_F(ARBITER, IncompleteRecordsAndAFullLineAreRefused) {
  const ArbiterI2CCallbacks noGranted = {nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(ArbiterI2C_eRequestAccess(nullptr), 1);
  EXPECT_EQ(ArbiterI2C_eRequestAccess(&noGranted), 1);

  EXPECT_EQ(ArbiterI2C_eRequestAccess(&kCallbacksA), 0);
  run();  // A holds: the next requests wait in the line of 8
  // The same record may wait several times, and the requests are not merged: each of the eight
  // gets its own grant later.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ArbiterI2C_eRequestAccess(&kCallbacksB), 0) << i;
  }
  EXPECT_EQ(ArbiterI2C_eRequestAccess(&kCallbacksB), 1);
  const std::string log = trace();
  EXPECT_NE(log.find("[ERR  ]ArbiterI2C_eRequestAccess: No callbacks provided.\n"), std::string::npos);
  EXPECT_NE(log.find("[ERR  ]ArbiterI2C_eRequestAccess: No callback provided for granted access.\n"),
            std::string::npos);
  EXPECT_NE(log.find("[ERR  ]ArbiterI2C_eRequestAccess: Bus request failed.\n"), std::string::npos);

  // Every queued request is still served, one holder at a time.
  EXPECT_EQ(ArbiterI2C_eReleaseAccess(), 0);
  for (int i = 0; i < 8; ++i) {
    run();
    EXPECT_EQ(ArbiterI2C_eReleaseAccess(), 0) << i;
  }
  // One grant for A and eight for B; the refused ninth request of B leaves no trace here.
  EXPECT_EQ(gEvents.size(), 9u);
  EXPECT_FALSE(taken());
}

TEST_F(ARBITER, AnErrorLeftFromBeforeIsRepairedBeforeTheNextHolderStarts) {
  // The error is set while nobody holds the bus, so it is the arbiter that must find it when it
  // serves the request. The holder sees only an ordinary grant, and the bus has been initialised
  // exactly once more.
  SimI2c_vSetError(PORT_I2C_ERROR_AF);
  const uint32_t inits = SimI2c_uGetInits();
  EXPECT_EQ(ArbiterI2C_eRequestAccess(&kCallbacksA), 0);
  run();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"granted A"}));
  EXPECT_EQ(Port_uI2cGetError(), 0u);
  EXPECT_EQ(SimI2c_uGetInits(), inits + 1);
  EXPECT_NE(trace().find("[ERR  ]I2C required reinit, error code: 0x00000004\n"), std::string::npos);
  EXPECT_EQ(ArbiterI2C_eReleaseAccess(), 0);
}

TEST_F(ARBITER, TransfersReachTheChipAndItsCompletionsTheHolderOnly) {
  chip.registers[5] = 0x11;
  chip.registers[6] = 0x22;
  EXPECT_EQ(ArbiterI2C_eRequestAccess(&kCallbacksA), 0);
  run();
  const uint8_t value[2] = {0xAB, 0xCD};
  EXPECT_EQ(ArbiterI2C_iWriteReg(kChip, 112, value, 2), PORT_I2C_OK);
  EXPECT_EQ(chip.registers[112], 0xAB);
  EXPECT_EQ(chip.registers[113], 0xCD);
  uint8_t read[2] = {};
  EXPECT_EQ(ArbiterI2C_iReadReg(kChip, 5, read, 2), PORT_I2C_OK);
  EXPECT_EQ(read[0], 0x11);
  EXPECT_EQ(read[1], 0x22);
  EXPECT_EQ(ArbiterI2C_iReadReg(0x50, 1, read, 1), PORT_I2C_ERROR);  // no chip answers

  // A plain read by DMA: register pointer first, then the bytes arrive later.
  const uint8_t pointer = 5;
  EXPECT_EQ(ArbiterI2C_iSend(kChip, &pointer, 1), PORT_I2C_OK);
  uint8_t block[2] = {};
  EXPECT_EQ(ArbiterI2C_iRecvNonBlocking(kChip, block, 2), PORT_I2C_OK);
  // The first receive is still running, as no simulated time has passed since it started, so a
  // second one is turned away.
  EXPECT_EQ(ArbiterI2C_iRecvNonBlocking(kChip, block, 2), PORT_I2C_BUSY);
  Sim_vRunUntil(Sim_uGetNowUs() + 3 * SIM_I2C_US_PER_BYTE);
  EXPECT_EQ(block[1], 0x22);

  // A receive that fails reaches the holder's error entry.
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_NACK, 1);
  // Starting the receive succeeds in spite of the fault. The failure shows only once time
  // advances, when errorA is called with code 4 and no further "rx A" is recorded.
  EXPECT_EQ(ArbiterI2C_iRecvNonBlocking(kChip, block, 2), PORT_I2C_OK);
  Sim_vRunUntil(Sim_uGetNowUs() + 3 * SIM_I2C_US_PER_BYTE);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"granted A", "rx A", "error A 4"}));

  // A completion that comes after the release is logged, not forwarded.
  EXPECT_EQ(ArbiterI2C_eReleaseAccess(), 0);
  SimI2c_vRaiseRxComplete();
  run();
  // Still the three events from before the release: the late completion did not reach A.
  EXPECT_EQ(gEvents.size(), 3u);
  EXPECT_NE(trace().find("[ERR  ]vCallbackRxComplete: called while bus was not taken!\n"), std::string::npos);
}

TEST_F(ARBITER, InjectedBusFaultsGiveTheDriverResults) {
  EXPECT_EQ(ArbiterI2C_eRequestAccess(&kCallbacksA), 0);
  run();
  uint8_t byte = 0;
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_BUSY, 1);
  EXPECT_EQ(ArbiterI2C_iReadReg(kChip, 1, &byte, 1), PORT_I2C_BUSY);
  const uint64_t before = Sim_uGetNowUs();
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_TIMEOUT, 1);
  EXPECT_EQ(ArbiterI2C_iWriteReg(kChip, 1, &byte, 1), PORT_I2C_TIMEOUT);
  // The call blocks for the whole timeout: simulated time moves on by exactly
  // ARBITER_I2C_TIMEOUT_MS before it returns.
  EXPECT_EQ(Sim_uGetNowUs() - before, us(ARBITER_I2C_TIMEOUT_MS));
  // Unlike in the test without a holder, setting up the bus is accepted here. It clears the error
  // and leaves the bus with A, who goes on using it without a new request.
  EXPECT_EQ(ArbiterI2C_eReInitBus(), 0);
  EXPECT_EQ(Port_uI2cGetError(), 0u);

  // A read by DMA that never ends keeps the bus busy until it is set up anew.
  SimI2c_vInjectFault(kChip, SIM_I2C_FAULT_DMA_NEVER_ENDS, 1);
  EXPECT_EQ(ArbiterI2C_iRecvNonBlocking(kChip, &byte, 1), PORT_I2C_OK);
  Sim_vRunUntil(Sim_uGetNowUs() + us(50));
  // After 50 ms neither "rx A" nor an error has arrived, so a holder waiting for a callback alone
  // would wait on.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"granted A"}));
  EXPECT_EQ(ArbiterI2C_iReadReg(kChip, 1, &byte, 1), PORT_I2C_BUSY);
  EXPECT_EQ(ArbiterI2C_eReInitBus(), 0);
  // The same read that was refused as busy now succeeds, since the new setup ended the stuck
  // transfer.
  EXPECT_EQ(ArbiterI2C_iReadReg(kChip, 1, &byte, 1), PORT_I2C_OK);
  EXPECT_EQ(ArbiterI2C_eReleaseAccess(), 0);
}

}  // namespace
}  // namespace m4_test
