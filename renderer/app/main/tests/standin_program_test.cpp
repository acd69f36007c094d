#include "app/main/tests/standin_process.hpp"
#include "board/bootenv/uboot_env_stand_in.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// vq-tarn-standin as a user runs it: started without arguments, it logs its
// start-up steps in order, says where it runs, resets the boot counter of its
// own boot-loader environment 5 s after start, and SIGTERM ends it with exit
// code 0 after the coprocessor was stopped; the same on the coprocessor
// firmware's host build.
namespace {

using namespace std::chrono_literals;
using vq::odr::renderer::testing::standin_process;

TEST(StandinProgram, StartsInTheDocumentedOrderAndEndsCleanlyOnSigterm)
{
    standin_process program;
    ASSERT_TRUE(program.started());

    const std::vector<std::string> steps{
        "psplash-drm",                                                   // the splash
        "main: hardware initialized",                                    // the board
        "main: versions checked",                                        // the versions
        "main: start path: normal",                                      // the start path
        "startFirmwareAndLoadFactorySettingsData: coprocessor started",  // the coprocessor
        "handleFactoryDataFuture: factory data received",                // the factory data
        "handleFactoryDataFuture: coprocessor link started",             // the links
        "vq-tarn-standin: running on the board stand-in (board root ",   // where it runs
        "), screen offscreen; stop with Ctrl-C\n",                       // and how to stop it
    };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (const auto& step : steps) {
        ASSERT_TRUE(program.wait_for(step, deadline)) << "missing or out of order: " << step << "\n" << program.output;
    }

    const int status = program.terminate(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << program.output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << program.output;
    EXPECT_NE(program.output.find("RendererApplication: coprocessor stopped"), std::string::npos) << program.output;
}

// On the coprocessor firmware's host build in place of the simulator: the
// firmware boots first, the renderer's coprocessor link gets its factory data
// from it over the simulated rpmsg bus, and SIGTERM ends both with exit code
// 0. Any other coprocessor name ends the program at once with an error.
TEST(StandinProgram, OnTheFirmwareItStartsItsLinksAndEndsCleanlyOnSigterm)
{
    standin_process program({}, {}, {}, "firmware");
    ASSERT_TRUE(program.started());
    const std::vector<std::string> steps{
        "vq-tarn-standin: the coprocessor is the firmware's host build (K61), booted",
        "startFirmwareAndLoadFactorySettingsData: coprocessor started",
        "handleFactoryDataFuture: factory data received",
        "handleFactoryDataFuture: coprocessor link started",
        "vq-tarn-standin: running on the board stand-in (board root ",
    };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (const auto& step : steps) {
        ASSERT_TRUE(program.wait_for(step, deadline)) << "missing or out of order: " << step << "\n" << program.output;
    }
    program.keep_reading(500ms);
    const int status = program.terminate(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << program.output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << program.output;
    EXPECT_NE(program.output.find("RendererApplication: coprocessor stopped"), std::string::npos) << program.output;
    EXPECT_EQ(program.output.find("] [error] "), std::string::npos) << program.output;
    EXPECT_EQ(program.output.find("] [critical] "), std::string::npos) << program.output;

    standin_process unknown({}, {}, {}, "chip");
    ASSERT_TRUE(unknown.started());
    EXPECT_TRUE(unknown.wait_for("VQ_STANDIN_COPROCESSOR is \"chip\"; it is \"simulator\" or \"firmware\"",
                                 std::chrono::steady_clock::now() + 60s))
        << unknown.output;
    const int refused = unknown.terminate(0);
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 2) << unknown.output;
    EXPECT_EQ(unknown.output.find("main: hardware initialized"), std::string::npos) << unknown.output;
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StandinProgram, TheHousekeepingResetsTheBootCounterOfTheStandInEnvironmentWithoutAnError)
{
    standin_process program;
    ASSERT_TRUE(program.started());
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const std::string root = program.board_root(deadline);
    ASSERT_FALSE(root.empty()) << program.output;

    const std::string environment = root + vq::stm32mp1::testing::uboot_env_stand_in::board_file;
    while (read_text(environment) != "bootcount=0\n" && std::chrono::steady_clock::now() < deadline) {
        program.keep_reading(100ms);
    }
    EXPECT_EQ(read_text(environment), "bootcount=0\n");

    const int status = program.terminate(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.output;
    EXPECT_EQ(program.output.find("] [error] "), std::string::npos) << program.output;
    EXPECT_EQ(program.output.find("] [critical] "), std::string::npos) << program.output;
}

// A board root given by VQ_STANDIN_BOARD_ROOT outlives the run: the next run
// reads the settings file left below it, and keeps its content.
TEST(StandinProgram, AKeptBoardRootIsReadAgainAtTheNextStart)
{
    char pattern[] = "/tmp/vq-kept-board-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = std::string(pattern) + "/root";
    const std::string settings = root + "/vq/registry/UserData.msgpack";
    const auto run = [&](const std::string& expected) {
        standin_process program(root);
        EXPECT_TRUE(program.started());
        EXPECT_TRUE(program.wait_for(expected, std::chrono::steady_clock::now() + 60s)) << program.output;
        EXPECT_EQ(program.board_root(std::chrono::steady_clock::now() + 60s), root);
        const int status = program.terminate(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.output;
    };

    run("DeviceSettings: using default user data: " + settings + " does not exist");
    EXPECT_EQ(read_text(root + "/.lumeros-version"), "1.3.0\n");

    // A map of 14 entries that ends at once.
    std::ofstream(settings, std::ios::binary) << '\x8e';
    run("DeviceSettings: cannot load user data");
    EXPECT_EQ(read_text(settings), "\x8e");
    EXPECT_EQ(read_text(settings + ".bad"), "\x8e");

    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

// The template reader refuses a template of the user data whose key zone
// holds a value past its byte and keeps the others; the program's log names
// the refused template, and the file is kept aside before the next save
// would lose it.
TEST(StandinProgram, ATemplateOfTheUserDataThatIsRefusedIsNamedInTheProgramsLog)
{
    char pattern[] = "/tmp/vq-template-board-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = std::string(pattern) + "/root";
    const std::string settings = root + "/vq/registry/UserData.msgpack";
    std::filesystem::create_directories(root + "/vq/registry");
    // {"active_midi_template": "Kept", "midi_templates": [{"template_name": "Kept"},
    //  {"template_name": "Refused", "keyboard_assignments": [{"upper_key": 256}]}]}
    const std::string file = "\x82\xb4" "active_midi_template" "\xa4" "Kept"
                             "\xae" "midi_templates" "\x92"
                             "\x81\xad" "template_name" "\xa4" "Kept"
                             "\x82\xad" "template_name" "\xa7" "Refused"
                             "\xb4" "keyboard_assignments" "\x91\x81\xa9" "upper_key" "\xcd\x01" + std::string(1, '\0');
    std::ofstream(settings, std::ios::binary) << file;

    standin_process program(root);
    ASSERT_TRUE(program.started());
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    EXPECT_TRUE(program.wait_for("decode_midi_templates: template 1 refused, the others are kept", deadline))
        << program.output;
    EXPECT_TRUE(program.wait_for("the user data that failed to load is kept in " + settings + ".bad", deadline))
        << program.output;
    const int status = program.terminate(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.output;
    EXPECT_EQ(read_text(settings + ".bad"), file);

    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

// Sets an environment variable (or unsets it, given none) while it lives.
class environment_variable {
public:
    environment_variable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~environment_variable()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    environment_variable(const environment_variable&) = delete;
    environment_variable& operator=(const environment_variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Qt's QML cache goes below the board root: the home folder the program is
// given, with no cache folder named, stays empty.
TEST(StandinProgram, QtsCachesGoBelowTheBoardRootNotToTheHomeFolder)
{
    char pattern[] = "/tmp/vq-cache-board-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path home = std::filesystem::path(pattern) / "home";
    const std::filesystem::path root = std::filesystem::path(pattern) / "root";
    std::filesystem::create_directories(home);
    const std::filesystem::path caches = root / "var/cache";
    const auto holds_qml_cache = [&caches] {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(caches, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().filename() == "qmlcache") {
                return true;
            }
        }
        return false;
    };
    {
        const environment_variable given_home("HOME", home.c_str());
        const environment_variable no_cache_folder("XDG_CACHE_HOME", nullptr);
        standin_process program(root.string());
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        ASSERT_EQ(program.board_root(deadline), root.string()) << program.output;
        while (!holds_qml_cache() && std::chrono::steady_clock::now() < deadline) {
            program.keep_reading(100ms);
        }
        EXPECT_TRUE(holds_qml_cache()) << "waited for Qt's QML cache below " << caches;
        const int status = program.terminate(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.output;
    }
    std::vector<std::string> in_home;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        in_home.push_back(entry.path().string());
    }
    EXPECT_TRUE(in_home.empty()) << "written to the home folder: " << ::testing::PrintToString(in_home);

    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

// The play-assist engines' file is written a second after the first change
// of a burst. Killed at any moment of bursts of changes, the program leaves a
// file that the next start loads: the old record or the new one, never a
// torn one.
TEST(StandinProgram, KilledDuringBurstsOfSavesItLeavesFilesThatTheNextStartLoads)
{
    char pattern[] = "/tmp/vq-killed-board-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = std::string(pattern) + "/root";
    const std::string phrase = std::string(pattern) + "/burst.phrase";
    {
        std::ofstream out(phrase);
        for (int at = 0; at <= 10000; at += 20) {
            out << at << " set scale_model.position " << (at / 20) % 9 << '\n';
        }
    }
    const auto loaded_cleanly = [](const std::string& output) {
        return output.find("cannot load") == std::string::npos;
    };
    std::mt19937 random(70);
    std::uniform_int_distribution<int> lifetime(1000, 3000);
    constexpr int kills = 5;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE(round);
        standin_process program(root, phrase);
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.board_root(std::chrono::steady_clock::now() + 60s), root) << program.output;
        program.keep_reading(std::chrono::milliseconds(lifetime(random)));
        const int status = program.terminate(SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(loaded_cleanly(program.output)) << program.output;
    }
    EXPECT_TRUE(std::filesystem::exists(root + "/vq/registry/PlayAssistData.msgpack"));
    // What each killed program could not remove is in the test's folder, not in /tmp.
    int left_by_killed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pattern)) {
        left_by_killed += entry.path().filename().string().starts_with("vq-board-") ? 1 : 0;
    }
    EXPECT_EQ(left_by_killed, kills);

    standin_process last(root);
    EXPECT_EQ(last.board_root(std::chrono::steady_clock::now() + 60s), root) << last.output;
    const int status = last.terminate(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << last.output;
    EXPECT_TRUE(loaded_cleanly(last.output)) << last.output;

    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

// SIGTERM before the saver's second has passed: the change is written while
// the program ends, and the next start has it.
TEST(StandinProgram, AChangeRightBeforeSigtermIsWrittenAndLoadedAtTheNextStart)
{
    char pattern[] = "/tmp/vq-sigterm-board-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = std::string(pattern) + "/root";
    const std::string phrase = std::string(pattern) + "/change.phrase";
    std::ofstream(phrase) << "0 set scale_model.position 5\n";
    const std::string file = root + "/vq/registry/PlayAssistData.msgpack";
    // The msgpack of the key "position" and the value 5.
    const std::string position_5 = "\xa8position\x05";
    {
        standin_process program(root, phrase);
        ASSERT_EQ(program.board_root(std::chrono::steady_clock::now() + 60s), root) << program.output;
        program.keep_reading(300ms);
        const int status = program.terminate(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.output;
    }
    const std::string written = read_text(file);
    EXPECT_NE(written.find(position_5), std::string::npos);

    standin_process next(root);
    EXPECT_EQ(next.board_root(std::chrono::steady_clock::now() + 60s), root) << next.output;
    next.keep_reading(1500ms);
    const int status = next.terminate(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << next.output;
    EXPECT_EQ(next.output.find("cannot load"), std::string::npos) << next.output;
    // Loaded as it was written: the start wrote nothing back.
    EXPECT_EQ(read_text(file), written);

    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

}  // namespace
