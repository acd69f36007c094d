#include "app/display_check.hpp"
#include "child_process.hpp"

#include <gtest/gtest.h>

#include <map>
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

TEST(DisplayCheckTest, StartedWithoutADisplayTheUpdaterSaysSoAndFails)
{
    const auto result = GP::testing::runProgram({VQ_UPDATER_PROGRAM}, {});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.err, std::string(kNoDisplayMessage) + "\n");
    EXPECT_EQ(result.out, "");
}

TEST(DisplayCheckTest, ADisplayThatCannotBeReachedEndsTheUpdaterWithOneLineAndTheNoDisplayCode)
{
    // No X server answers on display 9999 of this machine; Qt's platform is
    // its default one, or X11's named.
    const std::vector<std::vector<std::string>> environments = {{"DISPLAY=:9999"},
                                                                {"DISPLAY=:9999", "QT_QPA_PLATFORM=xcb"}};
    for (const auto& environment : environments) {
        SCOPED_TRACE(environment.back());
        const auto result = GP::testing::runProgram({VQ_UPDATER_PROGRAM}, environment);
        EXPECT_EQ(result.signal, 0) << "Qt's abort";
        EXPECT_EQ(result.exitCode, 255);
        EXPECT_EQ(result.err, std::string(kDisplayUnreachableMessage) + "\n");
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace VQ
