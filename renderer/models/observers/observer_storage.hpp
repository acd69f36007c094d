#pragma once

#include <boost/container/static_vector.hpp>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

// Where a model keeps its observers. Models live on the Event thread only:
// nothing here locks. A notification calls one slot (a member function of the
// observer interface) on each observer with the model's arguments.
namespace vq::odr::models {

// The one observer of a per-instance model: the screen that shows it. Models
// are shared, never copied, so neither is their observer storage.
template <typename Observer>
class single_observer {
public:
    single_observer() = default;
    single_observer(const single_observer&) = delete;
    single_observer& operator=(const single_observer&) = delete;

    // Replaces the observer; the previous one is released.
    void set(std::shared_ptr<Observer> observer) noexcept { observer_ = std::move(observer); }

    // Does nothing while no observer is attached.
    template <typename... Params, typename... Args>
    void notify(void (Observer::*slot)(Params...), const Args&... args) const
    {
        if (observer_) {
            ((*observer_).*slot)(args...);
        }
    }

private:
    std::shared_ptr<Observer> observer_;
};

// Up to Capacity observers, called in the order they were added; the list
// never allocates.
template <typename Observer, std::size_t Capacity>
class observer_list {
public:
    observer_list() = default;
    observer_list(const observer_list&) = delete;
    observer_list& operator=(const observer_list&) = delete;

    // Duplicates are kept. A full list throws the container's allocation
    // error and stays as it was.
    void add(std::shared_ptr<Observer> observer) { observers_.push_back(std::move(observer)); }

    bool contains(const Observer* observer) const
    {
        return std::any_of(observers_.begin(), observers_.end(),
                           [observer](const auto& entry) { return entry.get() == observer; });
    }

    // Removes every entry of this observer, keeping the others in order.
    void remove(const std::shared_ptr<Observer>& observer)
    {
        const Observer* const removed = observer.get();
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [removed](const auto& entry) { return entry.get() == removed; }),
                         observers_.end());
    }

    template <typename... Params, typename... Args>
    void notify(void (Observer::*slot)(Params...), const Args&... args) const
    {
        for (const auto& observer : observers_) {
            ((*observer).*slot)(args...);
        }
    }

private:
    boost::container::static_vector<std::shared_ptr<Observer>, Capacity> observers_;
};

}  // namespace vq::odr::models
