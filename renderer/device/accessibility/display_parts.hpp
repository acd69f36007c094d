#pragma once

#include "device/actions/client_action.hpp"

#include <boost/container/static_vector.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

// What the screen shows as far as the screen reader needs it, as the
// accessible-display mediator's three models hand it to their observers on
// the Event thread: the row of eight display buttons, the row of eight
// encoders with their paging, and the screen's texts with the controls the
// page links to them.
namespace vq::odr::renderer::pmx {

inline constexpr std::size_t display_part_count = 8;

// One display button.
struct accessible_button_state {
    std::string text;
    // 0 not checkable; 1 + the button's type when checkable (1 or 2: types
    // above 1 count as 1); 3 the left half of a dual button, spoken as a
    // previous button, 4 the right half, a next button; 5 the button shows
    // an indicator.
    std::uint8_t kind = 0;
    // 0 disabled, 1 plain (not checkable, indicator shown, or invisible),
    // 2 checked, 3 not checked.
    std::uint8_t state = 0;
    // 0 none, 1 shown and disabled, 2 shown and enabled.
    std::uint8_t indicator = 0;
    // The row has a button here.
    bool present = false;

    friend bool operator==(const accessible_button_state&, const accessible_button_state&) = default;
};

// One encoder.
struct accessible_erp_state {
    bool enabled = false;
    std::optional<std::string> section_name;
    std::optional<std::string> name;
    std::optional<std::string> value_text;
    // The encoder's parameter is visible.
    bool present = false;

    friend bool operator==(const accessible_erp_state&, const accessible_erp_state&) = default;
};

// The paging of the encoder row.
struct accessible_erp_page {
    std::uint8_t position = 0;
    bool has_position = false;
    std::uint8_t count = 0;
    // 1 banks, 2 products, any other value pages.
    std::uint8_t kind = 0;
    std::optional<std::string> page_name;
    std::optional<std::string> group_name;
};

using linked_keys = std::set<client_action_key>;

struct accessible_screen_state {
    // 1 announce the screen text, 2 the selected track, else nothing.
    std::uint8_t announcement = 0;
    std::string focused_item_text;
    std::string selected_track_text;
    accessible_button_state focused_button;
    std::string focused_erp_text;
    bool focused_erp_present = false;
    // The controls the page links to its focused item, button and encoder.
    linked_keys text_linked;
    linked_keys button_linked;
    linked_keys erp_linked;
    // The screen's reading takes the text-linked controls over.
    bool bypass_screen_text_readout = false;
};

using button_row = std::array<accessible_button_state, display_part_count>;
using erp_row = std::array<accessible_erp_state, display_part_count>;

// The observers of one model: at most two; a third subscription throws the
// fixed-capacity list's bad_alloc and leaves the first two in place. Taking and
// reading the list may happen on different threads.
template <class Observer>
class observer_list {
public:
    static constexpr std::size_t capacity = 2;

    void add(std::shared_ptr<Observer> observer)
    {
        const std::lock_guard lock(mutex_);
        observers_.push_back(std::move(observer));
    }

    // Calls `notify` with each observer in subscription order, outside the
    // lock; each observer is held for the duration of its call.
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

// The three models the accessible-display mediator fills, each with its
// observers. Once the program runs only the Event thread writes, reads and
// notifies them. A notifier for a position above 7 calls nothing.
class common_button_row_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void all_buttons_changed(const button_row& row) = 0;
        virtual void button_changed(std::size_t position, const button_row& row) = 0;
        virtual void button_state_changed(std::size_t position, const button_row& row) = 0;
        virtual void button_kind_changed(std::size_t position, const button_row& row) = 0;
        // The label as spoken changed: for an indicator button, its indicator.
        virtual void button_text_changed(std::size_t position, const button_row& row) = 0;
    };

    void add_observer(std::shared_ptr<observer> added) { observers_.add(std::move(added)); }
    button_row& buttons() { return buttons_; }
    const button_row& buttons() const { return buttons_; }

    void notify_all_buttons_changed() const
    {
        observers_.for_each([this](observer& each) { each.all_buttons_changed(buttons_); });
    }
    void notify_button_changed(std::size_t position) const { notify(&observer::button_changed, position); }
    void notify_button_state_changed(std::size_t position) const { notify(&observer::button_state_changed, position); }
    void notify_button_kind_changed(std::size_t position) const { notify(&observer::button_kind_changed, position); }
    void notify_button_text_changed(std::size_t position) const { notify(&observer::button_text_changed, position); }

private:
    void notify(void (observer::*operation)(std::size_t, const button_row&), std::size_t position) const
    {
        if (position < display_part_count) {
            observers_.for_each([&](observer& each) { (each.*operation)(position, buttons_); });
        }
    }

    button_row buttons_{};
    observer_list<observer> observers_;
};

class common_erp_row_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void all_erps_changed(const erp_row& row) = 0;
        virtual void erp_value_changed(std::size_t position, const erp_row& row) = 0;
        virtual void erp_changed(std::size_t position, const erp_row& row) = 0;
        virtual void page_changed(const accessible_erp_page& page) = 0;
        virtual void current_page_changed(const accessible_erp_page& page) = 0;
    };

    void add_observer(std::shared_ptr<observer> added) { observers_.add(std::move(added)); }
    erp_row& erps() { return erps_; }
    const erp_row& erps() const { return erps_; }
    accessible_erp_page& page() { return page_; }
    const accessible_erp_page& page() const { return page_; }

    void notify_all_erps_changed() const
    {
        observers_.for_each([this](observer& each) { each.all_erps_changed(erps_); });
    }
    void notify_erp_value_changed(std::size_t position) const { notify(&observer::erp_value_changed, position); }
    void notify_erp_changed(std::size_t position) const { notify(&observer::erp_changed, position); }
    void notify_page_changed() const
    {
        observers_.for_each([this](observer& each) { each.page_changed(page_); });
    }
    void notify_current_page_changed() const
    {
        observers_.for_each([this](observer& each) { each.current_page_changed(page_); });
    }

private:
    void notify(void (observer::*operation)(std::size_t, const erp_row&), std::size_t position) const
    {
        if (position < display_part_count) {
            observers_.for_each([&](observer& each) { (each.*operation)(position, erps_); });
        }
    }

    erp_row erps_{};
    accessible_erp_page page_{};
    observer_list<observer> observers_;
};

class accessible_screen_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void screen_changed(const accessible_screen_state& screen) = 0;
        virtual void focused_item_changed(const accessible_screen_state& screen) = 0;
        virtual void selected_track_changed(const accessible_screen_state& screen) = 0;
        virtual void focused_button_changed(const accessible_screen_state& screen) = 0;
        virtual void focused_erp_changed(const accessible_screen_state& screen) = 0;
        // The three linked-control sets or the bypass flag changed.
        virtual void linked_controls_changed(const accessible_screen_state& screen) = 0;
    };

    void add_observer(std::shared_ptr<observer> added) { observers_.add(std::move(added)); }
    accessible_screen_state& screen() { return screen_; }
    const accessible_screen_state& screen() const { return screen_; }

    void notify(void (observer::*operation)(const accessible_screen_state&)) const
    {
        observers_.for_each([&](observer& each) { (each.*operation)(screen_); });
    }

private:
    accessible_screen_state screen_{};
    observer_list<observer> observers_;
};

}  // namespace vq::odr::renderer::pmx

namespace vq::odr::renderer {

// Where the device application subscribes to the three models: once, at
// its construction, followed by a request for a first full update, which
// arrives on the Event thread.
class AbstractDisplayAccessibleMediator {
public:
    virtual ~AbstractDisplayAccessibleMediator() = default;
    virtual void addButtonRowObserver(std::shared_ptr<pmx::common_button_row_model::observer> observer) = 0;
    virtual void addErpRowObserver(std::shared_ptr<pmx::common_erp_row_model::observer> observer) = 0;
    virtual void addScreenObserver(std::shared_ptr<pmx::accessible_screen_model::observer> observer) = 0;
    virtual void forceUpdate() = 0;
};

}  // namespace vq::odr::renderer
