#include "app/display_check.hpp"
#include "child_process.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef VQ_UPDATER_PROGRAM
#error "VQ_UPDATER_PROGRAM (the built TAMK3Updater) must be set by the build"
#endif

namespace VQ {
namespace {

struct DisplayCase {
    char const* what;
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    bool available;
};

TEST(DisplayCheckTest, ADisplayIsNamedByTheEnvironmentOrAPlatformIsChosen)
{
    const std::vector<DisplayCase> cases = {
        {"nothing", {}, {}, false},
        {"X11 display", {{"DISPLAY", ":0"}}, {}, true},
        {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
        {"platform variable", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {"empty variables", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, {}, false},
        {"other variables", {{"HOME", "/root"}, {"XDG_SESSION_TYPE", "x11"}}, {}, false},
        {"platform argument", {}, {"-platform", "offscreen"}, true},
        {"platform argument with two dashes", {}, {"--platform", "offscreen"}, true},
        {"platform argument without its value", {}, {"-platform"}, false},
        {"platform name as the program's own argument", {}, {"offscreen"}, false},
    };
    for (const auto& check : cases) {
        std::vector<std::string> words = {"TAMK3Updater"};
        words.insert(words.end(), check.arguments.begin(), check.arguments.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        const auto lookup = [&](char const* name) -> char const* {
            const auto found = check.environment.find(name);
            return found == check.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(displayAvailable(argv, lookup), check.available) << check.what;
    }
}

// A runtime folder of the test's own for the programs it starts, where Qt
// would otherwise make one in /tmp.
class UpdaterStartTest : public ::testing::Test {
protected:
    UpdaterStartTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vq-updater-start-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        runtime = pattern;
    }
    ~UpdaterStartTest() override { std::filesystem::remove_all(runtime); }

    GP::testing::ChildResult start(std::vector<std::string> const& arguments, std::vector<std::string> environment)
    {
        std::vector<std::string> argv = {VQ_UPDATER_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        return GP::testing::runProgram(argv, environment);
    }

    std::filesystem::path runtime;
};

TEST_F(UpdaterStartTest, StartedWithoutADisplayTheUpdaterSaysSoAndFailsButAWrongCommandLineIsToldFirst)
{
    // -reverse is Qt's own.
    const std::vector<std::vector<std::string>> commandLines = {{}, {"-reverse"}};
    for (const auto& arguments : commandLines) {
        const auto result = start(arguments, {});
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 255);
        EXPECT_EQ(result.err, std::string(kNoDisplayMessage) + "\n");
        EXPECT_EQ(result.out, "");
    }
    const auto wrong = start({"-z"}, {});
    EXPECT_EQ(wrong.signal, 0);
    EXPECT_EQ(wrong.exitCode, 255);
    EXPECT_EQ(wrong.err, "unknown option '-z'\n");
    EXPECT_THAT(wrong.out, ::testing::StartsWith("Usage: TAMK3Updater"));
}

TEST_F(UpdaterStartTest, ADisplayOrPlatformThatCannotStartEndsTheUpdaterWithQtsReasonAndTheNoDisplayCode)
{
    // No X server answers on display 9999 of this machine; Qt's platform is
    // its default one, or X11's named, or one that does not exist.
    const struct {
        std::vector<std::string> environment;
        std::string reasonNames;  // what Qt's reason names
    } cases[] = {
        {{"DISPLAY=:9999"}, ":9999"},
        {{"DISPLAY=:9999", "QT_QPA_PLATFORM=xcb"}, ":9999"},
        {{"QT_QPA_PLATFORM=offscren"}, "\"offscren\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.back());
        const auto result = start({}, c.environment);
        EXPECT_EQ(result.signal, 0) << "Qt's abort";
        EXPECT_EQ(result.exitCode, 255);
        const std::string ours = std::string(kDisplayUnreachableMessage) + "\n";
        ASSERT_TRUE(result.err.ends_with(ours)) << result.err;
        EXPECT_THAT(result.err.substr(0, result.err.size() - ours.size()), ::testing::HasSubstr(c.reasonNames));
        EXPECT_THAT(result.err, ::testing::Not(::testing::HasSubstr("Reinstalling"))) << "Qt's fatal text";
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace VQ
