#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

// vq-tarn-standin started in a child process as a user starts it, its
// output read through a pipe.
namespace vq::odr::renderer::testing {

using namespace std::chrono_literals;

class standin_process {
public:
    // `board_root`, when given, becomes VQ_STANDIN_BOARD_ROOT, `phrase`
    // VQ_STANDIN_PHRASE and `coprocessor` VQ_STANDIN_COPROCESSOR. With
    // `screenshot` (VQ_STANDIN_SCREENSHOT) the program draws on the display
    // it inherits, else offscreen.
    explicit standin_process(const std::string& board_root = {}, const std::string& phrase = {},
                             const std::string& screenshot = {}, const std::string& coprocessor = {})
    {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::dup2(output[1], STDERR_FILENO);
            if (screenshot.empty()) {
                ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
                ::setenv("QT_QUICK_BACKEND", "software", 1);
            } else {
                ::setenv("QT_QPA_PLATFORM", "xcb", 1);
                ::unsetenv("QT_QUICK_BACKEND");
                ::setenv("VQ_STANDIN_SCREENSHOT", screenshot.c_str(), 1);
                // On X the display libraries (D-Bus, the GL driver, unloaded at
                // exit) leave allocations that a sanitized build would report;
                // the offscreen runs check the program's own.
                ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            }
            if (!board_root.empty()) {
                ::setenv("VQ_STANDIN_BOARD_ROOT", board_root.c_str(), 1);
                // The program's temporary folder (its fake board programs) goes
                // beside the kept root, in the test's folder: a killed program
                // cannot remove it itself.
                ::setenv("TMPDIR", std::filesystem::path(board_root).parent_path().c_str(), 1);
            }
            if (!phrase.empty()) {
                ::setenv("VQ_STANDIN_PHRASE", phrase.c_str(), 1);
            }
            if (!coprocessor.empty()) {
                ::setenv("VQ_STANDIN_COPROCESSOR", coprocessor.c_str(), 1);
            }
            ::execl(VQ_TARN_STANDIN, VQ_TARN_STANDIN, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(output[1]);
        output_ = output[0];
    }
    ~standin_process()
    {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    standin_process(const standin_process&) = delete;
    standin_process& operator=(const standin_process&) = delete;

    bool started() const { return pid_ > 0 && output_ >= 0; }

    // Reads output until `text` appears after what was matched before;
    // false when the program ends or the deadline passes first.
    bool wait_for(const std::string& text, std::chrono::steady_clock::time_point deadline)
    {
        for (;;) {
            if (const auto found = output.find(text, matched_); found != std::string::npos) {
                matched_ = found + text.size();
                return true;
            }
            if (!read_some(deadline)) {
                return false;
            }
        }
    }

    // Sends the signal and returns the exit status once the program has ended.
    int terminate(int signal)
    {
        ::kill(pid_, signal);
        while (read_some(std::chrono::steady_clock::now() + 60s)) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }

    // Goes on reading output for `period`, so that the program never blocks
    // on a full pipe.
    void keep_reading(std::chrono::milliseconds period)
    {
        const auto end = std::chrono::steady_clock::now() + period;
        while (read_some(end)) {
        }
        std::this_thread::sleep_until(end);
    }

    // The board root that the program announced; empty when it did not.
    std::string board_root(std::chrono::steady_clock::time_point deadline)
    {
        const std::string before = "vq-tarn-standin: running on the board stand-in (board root ";
        const std::string after = "), screen ";
        if (!wait_for(before, deadline)) {
            return {};
        }
        const std::size_t start = matched_;
        if (!wait_for(after, deadline)) {
            return {};
        }
        return output.substr(start, matched_ - after.size() - start);
    }

    std::string output;

private:
    bool read_some(std::chrono::steady_clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{output_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        std::array<char, 4096> buffer{};
        const ssize_t count = ::read(output_, buffer.data(), buffer.size());
        if (count <= 0) {
            return false;
        }
        output.append(buffer.data(), static_cast<std::size_t>(count));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::size_t matched_ = 0;
    bool waited_ = false;
};

}  // namespace vq::odr::renderer::testing
