#pragma once

#include "board/io/testing/quiet_io_mediator.hpp"
#include "device/accessibility/display_parts.hpp"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>

#include <chrono>
#include <cstddef>
#include <fmt/format.h>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// What the screen reader's side of the mediator tests share: an I/O mediator
// that keeps the jobs for the Event thread until a test runs them on a thread
// of their own, an observer of the three models that writes down what it
// hears, and a Qt application.
namespace vq::odr::renderer::testing {

class event_thread_io final : public quiet_io_mediator {
public:
    void dispatchOnEventThread(std::function<void()> job) override
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++posted_;
    }
    // Every job posted so far.
    std::size_t posted() const
    {
        const std::lock_guard lock(mutex_);
        return posted_;
    }
    std::size_t waiting() const
    {
        const std::lock_guard lock(mutex_);
        return jobs_.size();
    }
    // Runs the waiting jobs in order on a fresh thread, the fake Event
    // thread, and returns its id.
    std::thread::id run()
    {
        std::vector<std::function<void()>> jobs;
        {
            const std::lock_guard lock(mutex_);
            jobs.swap(jobs_);
        }
        std::thread events([&jobs] {
            for (auto& job : jobs) {
                job();
            }
        });
        const std::thread::id id = events.get_id();
        events.join();
        return id;
    }
    // Drops the waiting jobs unrun.
    void discard()
    {
        const std::lock_guard lock(mutex_);
        jobs_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> jobs_;
    std::size_t posted_ = 0;
};

// One object for the three interfaces, as the device application has it:
// "all_buttons", "button 2", "state 2", "kind 2", "label 2"; "all_erps",
// "erp 3", "value 3", "page", "current_page"; "screen", "text", "track",
// "focused_button", "focused_value", "links". Keeps the last data it got.
class recording_observer final : public pmx::common_button_row_model::observer,
                                 public pmx::common_erp_row_model::observer,
                                 public pmx::accessible_screen_model::observer {
public:
    void all_buttons_changed(const pmx::button_row& row) override { keep(row, "all_buttons"); }
    void button_changed(std::size_t slot, const pmx::button_row& row) override { keep(row, "button", slot); }
    void button_state_changed(std::size_t slot, const pmx::button_row& row) override { keep(row, "state", slot); }
    void button_kind_changed(std::size_t slot, const pmx::button_row& row) override { keep(row, "kind", slot); }
    void button_text_changed(std::size_t slot, const pmx::button_row& row) override { keep(row, "label", slot); }
    void all_erps_changed(const pmx::erp_row& row) override { keep(row, "all_erps"); }
    void erp_value_changed(std::size_t slot, const pmx::erp_row& row) override { keep(row, "value", slot); }
    void erp_changed(std::size_t slot, const pmx::erp_row& row) override { keep(row, "erp", slot); }
    void page_changed(const pmx::accessible_erp_page& page) override { keep(page, "page"); }
    void current_page_changed(const pmx::accessible_erp_page& page) override { keep(page, "current_page"); }
    void screen_changed(const pmx::accessible_screen_state& screen) override { keep(screen, "screen"); }
    void focused_item_changed(const pmx::accessible_screen_state& screen) override { keep(screen, "text"); }
    void selected_track_changed(const pmx::accessible_screen_state& screen) override { keep(screen, "track"); }
    void focused_button_changed(const pmx::accessible_screen_state& screen) override
    {
        keep(screen, "focused_button");
    }
    void focused_erp_changed(const pmx::accessible_screen_state& screen) override { keep(screen, "focused_value"); }
    void linked_controls_changed(const pmx::accessible_screen_state& screen) override { keep(screen, "links"); }

    // The calls since the last take.
    std::vector<std::string> take()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }
    std::vector<std::thread::id> threads() const
    {
        const std::lock_guard lock(mutex_);
        return threads_;
    }

    pmx::button_row buttons{};
    pmx::erp_row erps{};
    pmx::accessible_erp_page page{};
    pmx::accessible_screen_state screen{};

private:
    template <class Data>
    void keep(const Data& data, const char* call, std::optional<std::size_t> slot = std::nullopt)
    {
        const std::lock_guard lock(mutex_);
        if constexpr (std::is_same_v<Data, pmx::button_row>) {
            buttons = data;
        } else if constexpr (std::is_same_v<Data, pmx::erp_row>) {
            erps = data;
        } else if constexpr (std::is_same_v<Data, pmx::accessible_erp_page>) {
            page = data;
        } else {
            screen = data;
        }
        calls_.push_back(slot ? fmt::format("{} {}", call, *slot) : std::string(call));
        threads_.push_back(std::this_thread::get_id());
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::thread::id> threads_;
};

class gui_application {
public:
    // Lets the queued requests and the timers of `object` run until none is
    // left; false when some are still armed after a minute, the bound a
    // loaded machine keeps.
    [[nodiscard]] static bool settle(const QObject& object)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        QCoreApplication::processEvents();
        while (!QAbstractEventDispatcher::instance()->registeredTimers(const_cast<QObject*>(&object)).isEmpty()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QCoreApplication::processEvents();
        }
        return true;
    }

private:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication application_{argc_, argv_};
};

}  // namespace vq::odr::renderer::testing
