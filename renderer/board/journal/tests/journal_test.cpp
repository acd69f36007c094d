/*
 * Runs the journal functions on the board_test fixture, with a scripted journalctl in place of the
 * real one. The tests check the arguments passed, what is kept of small and oversized outputs,
 * which failures throw, and how the flag file follows the log level.
 */
#include "board/journal/journal.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

class Journal : public os::testing::board_test {
protected:
    // The spdlog level belongs to the whole process, so a level set by one test would carry over
    // into the next.
    void TearDown() override { spdlog::set_level(spdlog::level::info); }

    std::vector<std::string> journalctl_arguments(size_t index)
    {
        // `index` counts the recorded runs from 0, in call order.
        return board().calls().calls("run").at(index).arguments;
    }

    std::string flag_file() { return os::board_path("/vq/registry/log_level_trace"); }
};

TEST_F(Journal, AsksJournalctlForTheCurrentBootOfEitherJournal)
{
    readJournal(true, true);
    readJournal(true, false);
    readJournal(false, true);
    EXPECT_EQ(journalctl_arguments(0), (std::vector<std::string>{"journalctl", "-b0", "--user"}));
    EXPECT_EQ(journalctl_arguments(1), (std::vector<std::string>{"journalctl", "-b0", "--system"}));
    EXPECT_EQ(journalctl_arguments(2), (std::vector<std::string>{"journalctl", "-b-1", "--user"}));
}

TEST_F(Journal, CapturesALargeJournalWhole)
{
    std::string journal;
    for (int line = 0; journal.size() < 1024 * 1024; ++line) {
        journal += "Dec 17 19:37:00 tamsor vq-tarn[812]: line " + std::to_string(line) + "\n";
    }
    // The loop overshoots, so the text is cut to exactly 1 MiB, half the limit. That leaves a last
    // line without a line end, which must come back as it is.
    journal.resize(1024 * 1024);
    board().script_output("journalctl", journal);
    const auto captured = readJournal(true, true);
    EXPECT_EQ(std::string(captured.begin(), captured.end()), journal);
}

TEST_F(Journal, AJournalOverTheLimitKeepsItsNewestWholeLines)
{
    std::string journal;
    // Three times the limit, so that the oldest output has to be dropped.
    for (int line = 0; journal.size() < 3 * max_journal_size; ++line) {
        journal += "Dec 17 19:37:00 tamsor vq-tarn[812]: line " + std::to_string(line) + "\n";
    }
    board().script_output("journalctl", journal);
    const auto captured = readJournal(true, true);
    ASSERT_FALSE(captured.empty());
    EXPECT_LE(captured.size(), max_journal_size);
    // A line here is at most 49 bytes long, so dropping the cut one costs less than 100 bytes.
    EXPECT_GT(captured.size(), max_journal_size - 100);
    const std::string kept(captured.begin(), captured.end());
    EXPECT_TRUE(kept.starts_with("Dec 17 19:37:00 tamsor vq-tarn[812]: line "));
    // The start shows that the first kept line is whole, the end that the newest output was kept.
    EXPECT_TRUE(journal.ends_with(kept));
}

TEST_F(Journal, FailingJournalctlGivesWhatItPrintedAndOneThatCannotRunIsAnError)
{
    board().script_output("journalctl", "partial\n");
    // The first run exits with 1 and returns its output; the second exits with 127, which throws
    // although output is scripted.
    board().script_exit_codes("journalctl", {1, 127});
    const auto captured = readJournal(true, false);
    EXPECT_EQ(std::string(captured.begin(), captured.end()), "partial\n");
    EXPECT_THROW(readJournal(true, false), std::runtime_error);
    // Now the run itself fails with ENOENT, instead of the program ending with a status.
    board().calls().fail("run", ENOENT);
    EXPECT_THROW(readJournal(true, false), std::runtime_error);
}

TEST_F(Journal, TraceFlagSurvivesARestart)
{
    // setLogLevelTrace creates the file but not its directory.
    std::filesystem::create_directories(os::board_path("/vq/registry"));
    EXPECT_FALSE(traceLogLevelRequested());
    setLogLevelTrace();
    // The second call finds the file in place and must leave it empty, as the size check below
    // shows.
    setLogLevelTrace();
    EXPECT_EQ(spdlog::get_level(), spdlog::level::trace);
    EXPECT_TRUE(traceLogLevelRequested());
    EXPECT_EQ(std::filesystem::file_size(flag_file()), 0U);

    setLogLevelDefault();
    EXPECT_EQ(spdlog::get_level(), spdlog::level::warn);
    EXPECT_FALSE(traceLogLevelRequested());
    // Resetting twice must work as well, when there is no file left to remove.
    setLogLevelDefault();
    EXPECT_FALSE(std::filesystem::exists(flag_file()));
}

}  // namespace
}  // namespace vq::odr::renderer
