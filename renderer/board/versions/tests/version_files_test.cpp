#include "board/versions/version_files.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

class VersionFiles : public os::testing::board_test {
protected:
    std::string path(const char* absolute) { return os::board_path(absolute); }
    vq::testing::log_capture log;
};

TEST_F(VersionFiles, MatchingRecordsNeedNoUpdate)
{
    board().write_board_file(lumeros_version_file, "3.1.0\n");
    board().write_board_file(coprocessor_version_record, "3.1.0\n");
    board().write_board_file(boot_image_version_record, "3.1.0\n");
    EXPECT_EQ(check_firmware_versions(), (firmware_update_flags{false, false}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(VersionFiles, RecordsAreComparedByteForByte)
{
    board().write_board_file(lumeros_version_file, "3.1.0\n");
    board().write_board_file(coprocessor_version_record, "3.1.0");
    board().write_board_file(boot_image_version_record, "3.1.0\n");
    EXPECT_EQ(check_firmware_versions(), (firmware_update_flags{true, false}));
}

TEST_F(VersionFiles, MissingRecordsAskForBothUpdates)
{
    board().write_board_file(lumeros_version_file, "3.1.0\n");
    EXPECT_EQ(check_firmware_versions(), (firmware_update_flags{true, true}));
    EXPECT_THAT(log.lines(), ElementsAre("error: cannot read " + path(coprocessor_version_record),
                                         "error: cannot read " + path(boot_image_version_record)));
}

TEST_F(VersionFiles, UnreadableLumerosVersionAsksForBothUpdates)
{
    board().write_board_file(lumeros_version_file, std::string(300, '1'));
    board().write_board_file(coprocessor_version_record, std::string(300, '1'));
    board().write_board_file(boot_image_version_record, std::string(300, '1'));
    EXPECT_EQ(check_firmware_versions(), (firmware_update_flags{true, true}));
    EXPECT_THAT(log.lines(), ElementsAre("error: cannot read " + path(lumeros_version_file),
                                         "critical: cannot find lumeros version file"));
}

TEST_F(VersionFiles, ReadsSmallFilesWithTheirBytes)
{
    struct example {
        std::string contents;
        std::optional<std::string> text;
    };
    using namespace std::string_literals;
    for (const auto& e : {example{"", ""}, example{"1.2.3\n", "1.2.3\n"}, example{"1.2\0003\0"s, "1.2\0003"s},
                          example{std::string(256, 'a'), std::string(256, 'a')},
                          example{std::string(256, 'a') + '\0', std::string(256, 'a')},
                          example{std::string(257, 'a'), std::nullopt}}) {
        board().write_board_file("/version", e.contents);
        const auto text = read_text_file(path("/version").c_str());
        ASSERT_EQ(text.has_value(), e.text.has_value()) << e.contents.size();
        if (text) {
            EXPECT_EQ(std::string(text->data(), text->size()), *e.text);
        }
    }
    EXPECT_FALSE(read_text_file(path("/missing").c_str()));
}

TEST_F(VersionFiles, LumerosVersionIsTrimmedAndKeptOnOneLine)
{
    board().write_board_file(lumeros_version_file, " 1.2.3\n");
    EXPECT_EQ(lumeros_version(), small_text("1.2.3"));
    board().write_board_file(lumeros_version_file, "1.2.3\nbeta\n");
    EXPECT_EQ(lumeros_version(), small_text("1.2.3-beta"));
    board().write_board_file(coprocessor_firmware_version_file, "\t4.0.1\nbuild 7\r\n");
    EXPECT_EQ(coprocessor_firmware_version(), small_text("4.0.1\nbuild 7"));
    std::filesystem::remove(path(coprocessor_firmware_version_file));
    EXPECT_FALSE(coprocessor_firmware_version());
}

TEST_F(VersionFiles, UpdateFlagsTravelAsOneWord)
{
    EXPECT_EQ((firmware_update_flags{true, false}.to_word()), 0x0001);
    EXPECT_EQ((firmware_update_flags{false, true}.to_word()), 0x0100);
    for (const auto flags : {firmware_update_flags{false, false}, firmware_update_flags{true, true},
                             firmware_update_flags{true, false}, firmware_update_flags{false, true}}) {
        EXPECT_EQ(firmware_update_flags::from_word(flags.to_word()), flags);
    }
}

TEST_F(VersionFiles, FactoryTestRemovesTheCoprocessorRecord)
{
    board().write_board_file(coprocessor_version_record, "3.1.0\n");
    factory_test_remove_coprocessor_version_file();
    EXPECT_FALSE(std::filesystem::exists(path(coprocessor_version_record)));
    factory_test_remove_coprocessor_version_file();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace vq::stm32mp1
