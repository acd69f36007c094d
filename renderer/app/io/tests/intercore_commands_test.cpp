#include "app/io/intercore_commands.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/bootenv/uboot_env_stand_in.hpp"
#include "board/versions/version_files.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using bytes = std::vector<std::byte>;

// A whole control frame: the header with the frame's length, then the payload.
bytes frame(std::uint32_t command, const bytes& payload = {})
{
    // Sized once and copied into: GCC 12 at -O3 misreads insert() into a fresh vector.
    bytes result(8 + payload.size());
    // The length counts the 8 header bytes too: a frame without payload says 8, a pedal
    // calibration 14.
    const auto length = static_cast<std::uint32_t>(result.size());
    std::memcpy(result.data(), &length, 4);
    std::memcpy(result.data() + 4, &command, 4);
    std::copy(payload.begin(), payload.end(), result.begin() + 8);
    return result;
}

// Lowest byte first: 508 (0x1FC) becomes FC 01 00 00.
void put_u32(bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::byte>(value >> (8 * i)));
    }
}

void put_u16(bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::byte>(value));
    out.push_back(static_cast<std::byte>(value >> 8));
}

// `length` is what the frame claims and `carried` what it holds; keeping them apart lets a test
// build a frame that claims more than it brings. The data bytes count up from 0xA0, so a shifted
// or partial write would show.
bytes factory_write(std::uint32_t length, std::uint32_t offset, std::size_t carried)
{
    bytes payload;
    put_u32(payload, length);
    put_u32(payload, offset);
    for (std::size_t i = 0; i < carried; ++i) {
        payload.push_back(static_cast<std::byte>(0xA0 + i));
    }
    return frame(3, payload);
}

bytes pedal(std::uint16_t index, std::uint16_t minimum, std::uint16_t maximum)
{
    bytes payload;
    put_u16(payload, index);
    put_u16(payload, minimum);
    put_u16(payload, maximum);
    return frame(100, payload);
}

// Turns each call into a line of text, so that one ordered list checks which calls came, with what
// arguments and in what order. A bool prints as 1 or 0.
class recording_receiver final : public intercore_command_receiver {
public:
    void handleHostConnectionChanged(bool connected) override { calls.push_back("host " + std::to_string(connected)); }
    void storePedalCalibration(vq::symbol pedal, std::uint16_t minimum, std::uint16_t maximum) override
    {
        calls.push_back(std::string(pedal.view()) + " " + std::to_string(minimum) + "-" + std::to_string(maximum));
    }
    void showFactoryTestColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override
    {
        calls.push_back("color " + std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue));
    }
    void runFactorySelfTest() override { calls.push_back("self test"); }

    std::vector<std::string> calls;
};

class IntercoreCommands : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        // A block of 512 zero bytes, so that every non-zero byte found later was written by a
        // command.
        board().write_board_file("/dev/disk/by-partlabel/factory", std::string(512, '\0'));
    }
    // Reads the whole file, so a comparison also catches bytes written outside the intended range
    // and a file that grew.
    std::string factory_block() const
    {
        std::ifstream in(os::board_path("/dev/disk/by-partlabel/factory"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    vq::testing::log_capture log;
    recording_receiver receiver;
};

TEST_F(IntercoreCommands, TheHostConnectionStaysOnTheEventThreadEverythingElseGoesOn)
{
    EXPECT_FALSE(handleIntercoreCommand(frame(0, {std::byte{1}}), receiver));
    EXPECT_FALSE(handleIntercoreCommand(frame(0, {std::byte{0}}), receiver));
    EXPECT_FALSE(handleIntercoreCommand(frame(0), receiver));  // no payload: logged, ignored
    EXPECT_THAT(receiver.calls, ElementsAre("host 1", "host 0"));

    const bytes colour = frame(300, {std::byte{255}, std::byte{0}, std::byte{0}});
    // The copy must equal the whole frame, header included, because runIntercoreCommand reads the
    // command number from it again.
    const auto copy = handleIntercoreCommand(colour, receiver);
    ASSERT_TRUE(copy);
    EXPECT_EQ(bytes(copy->begin(), copy->end()), colour);
}

TEST_F(IntercoreCommands, CommandsForTheApplicationsPartsReachTheReceiver)
{
    // Index 0x0102 is stored as PedalAssign1 although its high byte is set, while the next test
    // has index 4 refused: the low byte, here 2, picks the pedal.
    for (const auto& command : {pedal(0, 10, 4000), pedal(3, 1, 2), pedal(0x0102, 5, 6),
                                frame(300, {std::byte{255}, std::byte{0}, std::byte{0}}), frame(301)}) {
        runIntercoreCommand(command, receiver);
    }
    EXPECT_THAT(receiver.calls, ElementsAre("PedalSustain 10-4000", "PedalAssign2 1-2", "PedalAssign1 5-6",
                                            "color 255,0,0", "self test"));
}

TEST_F(IntercoreCommands, UnknownPedalsShortFramesAndUnknownCommandsAreLoggedAndChangeNothing)
{
    runIntercoreCommand(pedal(4, 1, 2), receiver);
    // Two payload bytes where a calibration has six; the frame is 8 + 2 = 10 bytes, the size the
    // warning names.
    runIntercoreCommand(frame(100, {std::byte{0}, std::byte{0}}), receiver);
    runIntercoreCommand(frame(300, {std::byte{1}}), receiver);
    runIntercoreCommand(frame(7), receiver);
    // The host connection belongs to handleIntercoreCommand; arriving here it is refused with a
    // warning of its own and does not reach the receiver.
    runIntercoreCommand(frame(0, {std::byte{1}}), receiver);

    EXPECT_THAT(receiver.calls, IsEmpty());
    // The list is exact, so the empty line that follows the one for command 7 has to be in it.
    EXPECT_THAT(log.lines(),
                ElementsAre("warning: dispatchIntercoreCommand: pedal calibration for unknown pedal 4 refused",
                            "warning: dispatchIntercoreCommand: command 100 of 10 bytes is too short",
                            "warning: dispatchIntercoreCommand: command 300 of 9 bytes is too short",
                            "warning: dispatchIntercoreCommand: unhandled command (7)", "",
                            "warning: dispatchIntercoreCommand: command should have been handled differently (0)"));
    EXPECT_THAT(board().fake_program_calls(), IsEmpty());
}

TEST_F(IntercoreCommands, FactoryDataIsWrittenBackOnlyWithinTheFrameAndTheBlock)
{
    // The last place where four bytes fit: 508 + 4 = 512, the block's size.
    runIntercoreCommand(factory_write(4, 508, 4), receiver);
    std::string expected(512, '\0');
    expected.replace(508, 4, "\xA0\xA1\xA2\xA3");
    EXPECT_EQ(factory_block(), expected);
    EXPECT_FALSE(log.contains("warning"));

    struct bad {
        const char* what;
        bytes command;
    };
    // The first case claims 8 bytes but carries 4, the second ends at 509 + 4 = 513. In the third,
    // 0xFFFFFFFE + 4 wraps to 2 in 32 bits, so a check on a 32-bit sum would let it through. The
    // last is too short to hold the two numbers at all.
    const std::vector<bad> refused{
        {"longer than carried", factory_write(8, 0, 4)},
        {"past the block's end", factory_write(4, 509, 4)},
        {"offset overflows", factory_write(4, 0xFFFFFFFE, 4)},
        {"no length and offset", frame(3, {std::byte{1}})},
    };
    for (const auto& command : refused) {
        SCOPED_TRACE(command.what);
        // Cleared for each case, or the warning of an earlier one would satisfy the check below.
        log.clear();
        runIntercoreCommand(command.command, receiver);
        // `expected` still holds the four bytes written first, so a refused command must neither
        // add to the block nor reset it.
        EXPECT_EQ(factory_block(), expected);
        EXPECT_TRUE(log.contains("warning: dispatchIntercoreCommand: "));
    }
}

TEST_F(IntercoreCommands, BoardCommandsRebootFlashAndChangeTheBootLayout)
{
    vq::stm32mp1::testing::uboot_env_stand_in environment;
    // Starts from an empty environment, so the keys found below were set by the commands.
    environment.write({});
    // Command 5 changes the environment and starts no program; the reboot is a command of its own.
    runIntercoreCommand(frame(5), receiver);
    EXPECT_THAT(environment.keys(), Contains(Pair("field_flash_layout", "0")));
    EXPECT_THAT(board().fake_program_calls(), IsEmpty());

    runIntercoreCommand(frame(6), receiver);
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));

    // Command 302 needs a record to remove: without this file the check that it is gone would
    // prove nothing.
    board().write_board_file(vq::stm32mp1::coprocessor_version_record, "2.0.3\n");
    runIntercoreCommand(frame(302), receiver);
    EXPECT_FALSE(std::filesystem::exists(os::board_path(vq::stm32mp1::coprocessor_version_record)));
    // The recorded calls add up over the test: the first reboot came from command 6, the second
    // from command 302.
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot", "systemctl reboot"));

    // Command 4 sets a key and starts one program, the third in total; the key's value is left
    // open.
    runIntercoreCommand(frame(4), receiver);
    EXPECT_THAT(environment.keys(), Contains(Pair("vq_dfu_name", ::testing::_)));
    EXPECT_EQ(board().fake_program_calls().size(), 3U);
    EXPECT_THAT(receiver.calls, IsEmpty());
}

}  // namespace
}  // namespace vq::odr::renderer
