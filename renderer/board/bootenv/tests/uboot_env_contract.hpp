#pragma once

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/bootenv/uboot_env_storage.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

// What every side of the boot-loader environment does, run against a side
// given as a type with:
//   static std::string unusable();  why this machine cannot run the side here ("" when it can)
//   void create();                  puts an empty environment on the board
//   std::map<std::string, std::string> keys();  the stored keys
// Each executable instantiates it for its side:
//   INSTANTIATE_TYPED_TEST_SUITE_P(UbootEnvStandIn, UbootEnvContract, stand_in_side);
namespace vq::stm32mp1::testing {

template <typename Side>
class UbootEnvContract : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        if (const std::string why = Side::unusable(); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    Side side;
};

TYPED_TEST_SUITE_P(UbootEnvContract);

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::StartsWith;

TYPED_TEST_P(UbootEnvContract, KeysStoredInOneSessionAreReadByTheNext)
{
    this->side.create();
    {
        const auto environment = uboot_env().open();
        ASSERT_NE(environment, nullptr);
        EXPECT_EQ(environment->set("bootcount", "3"), 0);
        EXPECT_EQ(environment->set("vq_dfu_pid", "2112"), 0);
        EXPECT_EQ(environment->store(), 0);
    }
    {
        const auto environment = uboot_env().open();
        ASSERT_NE(environment, nullptr);
        EXPECT_EQ(environment->set("bootcount", "0"), 0);
        EXPECT_EQ(environment->store(), 0);
    }
    EXPECT_THAT(this->side.keys(), ElementsAre(Pair("bootcount", "0"), Pair("vq_dfu_pid", "2112")));
}

TYPED_TEST_P(UbootEnvContract, KeysThatAreNotStoredAreLost)
{
    this->side.create();
    {
        const auto environment = uboot_env().open();
        ASSERT_NE(environment, nullptr);
        EXPECT_EQ(environment->set("bootcount", "0"), 0);
    }
    EXPECT_THAT(this->side.keys(), IsEmpty());
}

TYPED_TEST_P(UbootEnvContract, WithoutAnEnvironmentNothingOpensAndTheReasonIsLogged)
{
    vq::testing::log_capture log;
    EXPECT_EQ(uboot_env().open(), nullptr);
    EXPECT_THAT(log.lines(), ElementsAre(StartsWith("error: ")));
}

// The boot counter (thread pool) and a control command (Event thread) may
// change the environment at the same time; neither change may be lost.
TYPED_TEST_P(UbootEnvContract, ASecondOpenerWaitsUntilTheFirstHasClosed)
{
    this->side.create();
    auto first = uboot_env().open();
    ASSERT_NE(first, nullptr);
    std::thread second([] {
        if (const auto environment = uboot_env().open()) {
            environment->set("field_flash_layout", "0");
            environment->store();
        }
    });
    // Time for the second opener to read the environment, were it not held back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(first->set("bootcount", "0"), 0);
    EXPECT_EQ(first->store(), 0);
    first.reset();
    second.join();
    EXPECT_THAT(this->side.keys(), ElementsAre(Pair("bootcount", "0"), Pair("field_flash_layout", "0")));
}

REGISTER_TYPED_TEST_SUITE_P(UbootEnvContract, KeysStoredInOneSessionAreReadByTheNext, KeysThatAreNotStoredAreLost,
                            WithoutAnEnvironmentNothingOpensAndTheReasonIsLogged,
                            ASecondOpenerWaitsUntilTheFirstHasClosed);

}  // namespace vq::stm32mp1::testing
