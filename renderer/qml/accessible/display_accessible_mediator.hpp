#pragma once

#include "device/accessibility/display_parts.hpp"

#include <boost/container/static_vector.hpp>

#include <functional>
#include <memory>
#include <mutex>

// The screen as the screen reader sees it: the display-button row, the
// encoder row and the screen's texts, each a model whose observers hear of
// it on the Event thread. The device application subscribes once at start
// and asks for a first full update.
namespace vq::odr::renderer {

// The observers of one model: at most two; a third subscription throws the
// fixed-capacity list's bad_alloc and leaves the first two in place. Taking and
// reading the list may happen on different threads.
template <class Observer>
class accessible_observer_list {
public:
    static constexpr std::size_t capacity = 2;

    void add(std::shared_ptr<Observer> observer)
    {
        const std::lock_guard lock(mutex_);
        observers_.push_back(std::move(observer));
    }

    // Calls `notify` with each observer in subscription order, outside the lock.
    template <class Notify>
    void for_each(const Notify& notify) const
    {
        boost::container::static_vector<std::shared_ptr<Observer>, capacity> observers;
        {
            const std::lock_guard lock(mutex_);
            observers = observers_;
        }
        for (const auto& observer : observers) {
            notify(*observer);
        }
    }

private:
    mutable std::mutex mutex_;
    boost::container::static_vector<std::shared_ptr<Observer>, capacity> observers_;
};

class DisplayAccessibleMediator final : public AbstractDisplayAccessibleMediator {
public:
    // Runs a job on the Event thread: at once when called there, else queued.
    using event_thread_dispatcher = std::function<void(std::function<void()>)>;

    explicit DisplayAccessibleMediator(event_thread_dispatcher dispatch);

    void addButtonRowObserver(std::shared_ptr<pmx::common_button_row_model::observer> observer) override;
    void addErpRowObserver(std::shared_ptr<pmx::common_erp_row_model::observer> observer) override;
    void addScreenObserver(std::shared_ptr<pmx::accessible_screen_model::observer> observer) override;
    // Every observer of the three models hears their current state once, on
    // the Event thread: button row, encoder row, then screen.
    void forceUpdate() override;

private:
    // Event thread.
    void notifyAll() const;

    const event_thread_dispatcher dispatch_;
    pmx::button_row buttons_{};
    pmx::erp_row erps_{};
    pmx::accessible_screen_state screen_{};
    accessible_observer_list<pmx::common_button_row_model::observer> buttonObservers_;
    accessible_observer_list<pmx::common_erp_row_model::observer> erpObservers_;
    accessible_observer_list<pmx::accessible_screen_model::observer> screenObservers_;
};

}  // namespace vq::odr::renderer
