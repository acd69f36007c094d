#pragma once

#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/board_root.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// What the saver tests share: a real QCoreApplication for the GUI thread, an
// Event thread running its own io_context, a count of the calls posted to
// the GUI thread, and the files replaced below the board root.
namespace vq::odr::renderer::testing {

// Counts the queued calls that reach objects of the GUI thread.
class posted_call_counter final : public QObject {
public:
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall) {
            ++count_;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int count_ = 0;
};

class saver_test : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        application_.emplace(argc_, argv_);
        application_->installEventFilter(&posted_);
        event_thread_ = std::thread([this] { event_loop_.run(); });
    }
    void TearDown() override
    {
        work_.reset();
        event_thread_.join();
        application_->removeEventFilter(&posted_);
        application_.reset();
        board_test::TearDown();
    }

    // Runs `job` on the Event thread and waits for it.
    void on_event_thread(const std::function<void()>& job)
    {
        std::promise<void> done;
        boost::asio::post(event_loop_, [&] {
            job();
            done.set_value();
        });
        done.get_future().wait();
    }

    // Runs the GUI thread's loop for `duration`.
    static void process_events_for(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    // Runs the GUI thread's loop until `file` was replaced `times` times.
    bool process_events_until_replaced(std::string_view file, std::size_t times = 1,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return process_events_until([&] { return replacements(file) >= times; }, timeout);
    }

    // How often the registry file `name` was renamed into place.
    std::size_t replacements(std::string_view name)
    {
        return replaced_files(name).size();
    }
    std::vector<std::string> replaced_files(std::optional<std::string_view> name = std::nullopt)
    {
        std::vector<std::string> files;
        for (const auto& call : board().calls().calls("rename")) {
            const std::string& target = call.arguments[1];
            const std::string file = target.substr(target.rfind('/') + 1);
            if (!name || file == *name) {
                files.push_back(file);
            }
        }
        return files;
    }

    int posted_calls() const { return posted_.count(); }

    // The logged lines above debug level.
    std::vector<std::string> problems() const
    {
        std::vector<std::string> lines;
        for (auto& line : log.lines()) {
            if (!line.starts_with("trace: ") && !line.starts_with("debug: ")) {
                lines.push_back(std::move(line));
            }
        }
        return lines;
    }

    vq::testing::log_capture log;

private:
    int argc_ = 1;
    char name_[8] = "vq-tarn";
    char* argv_[2] = {name_, nullptr};
    std::optional<QCoreApplication> application_;
    posted_call_counter posted_;
    boost::asio::io_context event_loop_;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_{
        boost::asio::make_work_guard(event_loop_)};
    std::thread event_thread_;
};

}  // namespace vq::odr::renderer::testing
