/*
 * Runs the start-up and checks what it prints, logs, returns and asks of the operating system.
 * Recorded system calls show which files the report options open, and a hook on the open call
 * observes the shutdown order. The failing start runs in a child process, because it ends with
 * exit().
 */
#include "app/main/renderer_main.hpp"

#include "app/application/renderer_application.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/board_files.hpp"
#include "app/testing/waiting.hpp"
#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <QCoreApplication>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::IsEmpty;

class RendererMain : public os::testing::board_test {
protected:
    // Calls runRenderer as main would, with the program name first and a null pointer ending argv.
    // That null is not counted: run({"--verbose"}) passes argc 2 with three entries.
    int run(std::vector<const char*> arguments,
            const std::function<void(RendererApplication&)>& beforeEventLoop = {})
    {
        arguments.insert(arguments.begin(), "vq-tarn");
        std::vector<char*> argv;
        for (const char* argument : arguments) {
            argv.push_back(const_cast<char*>(argument));
        }
        argv.push_back(nullptr);
        int argc = static_cast<int>(arguments.size());
        return runRenderer(argc, argv.data(), beforeEventLoop);
    }

    vq::testing::log_capture log;
};

TEST_F(RendererMain, TheVersionReportTouchesNoHardwareAndNoQt)
{
    ::testing::internal::CaptureStdout();
    const int result = run({"--version", "--list-extended-tracers"});
    std::fflush(stdout);
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(printed, "Firmware Version: 6.6.6\nLumeros Version: 6.6.6\nRenderer Version: v2.0.7\n");
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // Closes are skipped; whatever else was recorded has to be an open of one of the two version
    // files.
    for (const auto& call : board().calls().calls()) {
        if (call.name == "close") {
            continue;
        }
        EXPECT_EQ(call.name, "open");  // the version files, nothing else
        EXPECT_THAT(call.arguments[0], ::testing::AnyOf(::testing::EndsWith("/.lumeros-version"),
                                                        ::testing::EndsWith("/cm4/version")));
    }
    EXPECT_FALSE(log.contains("psplash-drm"));
}

TEST_F(RendererMain, TheTracerListIsPrintedAlone)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--list-extended-tracers"}), 0);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Extended tracers:\n    \n");
    EXPECT_THAT(board().calls().calls(), IsEmpty());
}

// The child's stderr and exit code are matched. Its log capture is never freed, so it is still
// alive when the exit handler reads it, and it is static because std::atexit takes a plain
// function, which cannot carry captures.
TEST_F(RendererMain, AFailedHardwareInitialisationExitsWithFiveBeforeQtExists)
{
    // No data partition: the board cannot be prepared.
    EXPECT_EXIT(
        {
            static vq::testing::log_capture* child_log = new vq::testing::log_capture;
            std::atexit([] {
                std::fprintf(stderr, "%s %s\n",
                             child_log->contains("critical: hardware initialization failed") ? "logged" : "silent",
                             QCoreApplication::instance() == nullptr ? "without-qt" : "with-qt");
            });
            run({});
        },
        ::testing::ExitedWithCode(5), "logged without-qt");
}

TEST_F(RendererMain, TheEventLoopResultEndsTheProgramAfterThreadsAndCoprocessorStopped)
{
    standin::write_board_files();
    standin::simulated_board simulated;
    const std::string state = os::board_path("/sys/class/remoteproc/remoteproc0/state");
    std::mutex mutex;
    std::vector<std::vector<std::string>> threads_at_state_writes;
    // Notes the running threads' names at each open of the state file, then passes the call on so
    // that the file is really opened. The open may come from another thread, hence the mutex.
    board().calls().on_open = [&](const char* path, int flags, mode_t mode) {
        if (path == state) {
            std::lock_guard lock(mutex);
            threads_at_state_writes.push_back(testing::thread_names());
        }
        return os::real_system_calls().open(path, flags, mode);
    };

    const int result = run({"--verbose", "an-extra-argument"}, [](RendererApplication&) {
        // Runs once the event loop is going and holds it until the MIDI thread exists. Quitting
        // earlier could let the check that the thread is gone pass without its ever having
        // started.
        QTimer::singleShot(0, [] {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!testing::thread_exists("MIDI") && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(5ms);
            }
            QCoreApplication::exit(3);
        });
    });
    // The hook refers to locals of this test, so it is removed before they go out of scope.
    board().calls().on_open = nullptr;

    EXPECT_EQ(result, 3);
    EXPECT_EQ(spdlog::default_logger_raw()->level(), spdlog::level::trace);
    // Four characters are compared because writing "stop" over "start" without truncating the file
    // would leave "stopt".
    EXPECT_EQ(testing::read_board_file("/sys/class/remoteproc/remoteproc0/state").substr(0, 4), "stop");
    ASSERT_EQ(threads_at_state_writes.size(), 2U);  // start, then stop
    // Entry 1 is the snapshot taken at the stop, so the workers must have ended before the
    // coprocessor is told to halt.
    for (const char* worker : {"Event", "IntercoreIO", "MIDI"}) {
        EXPECT_THAT(threads_at_state_writes[1], ::testing::Not(Contains(worker))) << worker;
    }
    EXPECT_TRUE(log.contains("info: main: event loop ended with 3"));
}

}  // namespace
}  // namespace vq::odr::renderer
