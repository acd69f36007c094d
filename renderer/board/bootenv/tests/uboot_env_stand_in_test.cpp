#include "board/bootenv/uboot_env_stand_in.hpp"

#include "board/bootenv/tests/uboot_env_contract.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace vq::stm32mp1::testing {

struct stand_in_side {
    static std::string unusable() { return {}; }
    void create() { uboot_env_stand_in::write({}); }
    std::map<std::string, std::string> keys() { return uboot_env_stand_in::keys(); }

    uboot_env_stand_in stand_in;
};

INSTANTIATE_TYPED_TEST_SUITE_P(UbootEnvStandIn, UbootEnvContract, stand_in_side);

namespace {

class UbootEnvStandIn : public os::testing::board_test {
protected:
    uboot_env_stand_in stand_in;
};

TEST_F(UbootEnvStandIn, RefusesWhatItsFileCannotHold)
{
    struct refused {
        const char* key;
        const char* value;
    };
    // Written out, "a=b" would read back as key "a" with value "b=0", and the last value would add
    // a second key, "evil".
    const std::vector<refused> cases{{"", "0"}, {"a=b", "0"}, {"a\nb", "0"}, {"bootcount", "0\nevil=1"}};
    uboot_env_stand_in::write({{"bootcount", "1"}});
    const auto environment = stand_in.open();
    ASSERT_NE(environment, nullptr);
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(environment->set(key, value), -EINVAL) << key;
    }
    // A refused set leaves the session usable and its keys as they were.
    EXPECT_EQ(environment->store(), 0);
    EXPECT_THAT(uboot_env_stand_in::keys(), ::testing::ElementsAre(::testing::Pair("bootcount", "1")));
}

TEST_F(UbootEnvStandIn, AFileThatIsNotKeyValueLinesDoesNotOpen)
{
    // One bad line rejects the whole file, although the first line is well formed.
    board().write_board_file(uboot_env_stand_in::board_file, "bootcount=1\nbroken\n");
    vq::testing::log_capture log;
    EXPECT_EQ(stand_in.open(), nullptr);
    EXPECT_THAT(log.lines(), ::testing::ElementsAre(::testing::HasSubstr("line 2 of ")));
}

}  // namespace
}  // namespace vq::stm32mp1::testing
