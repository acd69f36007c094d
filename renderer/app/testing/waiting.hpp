#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Test support for the application: waiting on the GUI thread's event loop
// and looking at the process's threads.
namespace vq::odr::renderer::testing {

// Handles the GUI thread's pending events for up to 10 ms; with none pending,
// pauses a millisecond, so that a test waiting on state changed by other
// threads leaves the cores of a busy machine to them.
inline void handle_events_or_pause()
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const auto pass_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
    bool handled = false;
    while (dispatcher->processEvents(QEventLoop::AllEvents)) {
        handled = true;
        if (std::chrono::steady_clock::now() >= pass_end) {
            break;
        }
    }
    if (!handled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs the event loop until `done` or the timeout; returns whether `done`
// held. Once `done` has returned true it is not asked again, so it may act
// (send a packet, press a key) as well as look. The default bound is a
// minute: a machine loaded past its cores draws a frame of the software
// renderer in seconds, and the bound only tells how long a failure takes.
template <class Predicate>
bool process_events_until(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        handle_events_or_pause();
    }
    return true;
}

// How long after `since` (taken before the stimulus) `done` came true while
// the event loop ran; nothing at the bound. A lower bound on it holds on a
// busy machine, which makes things late, never early.
template <class Predicate>
std::optional<std::chrono::milliseconds> time_until(std::chrono::steady_clock::time_point since, Predicate done,
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    if (!process_events_until(done, timeout)) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
}

// Whether the jobs queued on the application's Event thread before the call,
// such as the start-up's, have run within the timeout.
template <class Application>
bool event_thread_caught_up(Application& application, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto reached = std::make_shared<std::promise<void>>();
    auto done = reached->get_future();
    application.dispatchOnEventThread([reached] { reached->set_value(); });
    return done.wait_for(timeout) == std::future_status::ready;
}

// What `read` returns when run on the application's Event thread, where its
// models live: reading them from the GUI thread races with their changes.
template <class Application, class Read>
auto on_event_thread(Application& application, Read read)
{
    std::promise<decltype(read())> result;
    application.dispatchOnEventThread([&] { result.set_value(read()); });
    return result.get_future().get();
}

// The names of this process's threads.
inline std::vector<std::string> thread_names()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

inline bool thread_exists(const std::string& name)
{
    const auto names = thread_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace vq::odr::renderer::testing
