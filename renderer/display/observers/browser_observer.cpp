/*
 * Collects browser changes in a mutex-guarded record and hands them to the page in batches.
 * Notifications copy the changed part of the model into the record, set a mark and request a
 * batch; performModelUpdates copies the record, clears the marks and applies the copy without
 * holding the lock. A wide change drops the narrower marks it covers, and a narrow change that
 * follows it still updates the mirror, so the wide update carries the newest values.
 */
#include "display/observers/browser_observer.hpp"

#include "qml/screen/device_display_model.hpp"

#include <utility>

namespace vq::odr::renderer {

namespace {

using models::browser_filters_property;
// Relies on favorites being the last enumerator: the loops below stop there and the notifications
// ignore larger values.
constexpr unsigned property_count = static_cast<unsigned>(browser_filters_property::favorites) + 1;

// Property 0 gives 1, property 3 gives 8. The masks have 32 bits, so a property value must stay
// below 32.
std::uint32_t bit(browser_filters_property property)
{
    return 1U << static_cast<unsigned>(property);
}

// The filters are fields of different types; the visitor wraps the chosen one in the common value
// type.
models::device_browser_filter_value value_of(const models::device_browser_filters& filters,
                                            browser_filters_property property)
{
    return models::visit_filter(filters, property,
                                [](const auto& filter) { return models::device_browser_filter_value(filter); });
}

// Sends the marked filters one by one. The lists go in a first pass and the selections in a
// second, so a selection meets the list it belongs to. With lists = 5, properties 0 and 2 get new
// lists.
void apply(BrowserModel& page, models::device_browser_filters& filters, std::uint32_t lists,
           std::uint32_t selections)
{
    for (unsigned index = 0; index < property_count; ++index) {
        const auto property = static_cast<browser_filters_property>(index);
        if ((lists & bit(property)) != 0) {
            page.setFilter(property, value_of(filters, property));
        }
    }
    for (unsigned index = 0; index < property_count; ++index) {
        const auto property = static_cast<browser_filters_property>(index);
        if ((selections & bit(property)) != 0) {
            page.setFilterSelection(property, models::filter_selection_of(filters, property));
        }
    }
}

}  // namespace

DeviceDisplayBrowserDataObserver::DeviceDisplayBrowserDataObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : AbstractRateLimitedDeviceDisplayObserver(std::move(controller))
{
}

bool DeviceDisplayBrowserDataObserver::hasPendingChanges() const
{
    const std::lock_guard lock(mutex_);
    return pending();
}

// Looks at the marks alone; the mirrored values stay filled between batches and say nothing about
// pending work. It doesn't lock, since the callers already hold the mutex, which isn't recursive.
bool DeviceDisplayBrowserDataObserver::pending() const
{
    return pending_.data || pending_.settingsChanged || pending_.filtersChanged || pending_.lists != 0 ||
           pending_.selections != 0 || pending_.soundsChanged || !pending_.rows.empty() ||
           pending_.soundSelectionChanged || pending_.focusedFilter.has_value();
}

// Leaves filters, sounds, selection and settings as they are: later single changes are written
// into them.
void DeviceDisplayBrowserDataObserver::clearMarks()
{
    pending_.data = false;
    pending_.settingsChanged = false;
    pending_.filtersChanged = false;
    pending_.lists = 0;
    pending_.selections = 0;
    pending_.soundsChanged = false;
    pending_.rows.clear();
    pending_.soundSelectionChanged = false;
    pending_.focusedFilter.reset();
}

// Takes over the whole browser and drops the marks that it covers, such as single rows queued for
// the old list.
void DeviceDisplayBrowserDataObserver::data_changed(const models::device_browser_model& model)
{
    const std::lock_guard lock(mutex_);
    const auto& data = model.get_data();
    pending_.filters = data.filters;
    pending_.sounds = data.sounds.items;
    pending_.soundSelection = data.sounds.selected_index;
    // Settings and the focused filter aren't part of the browser data, so their marks must survive
    // clearMarks.
    const bool settings = pending_.settingsChanged;
    const auto focusedFilter = pending_.focusedFilter;
    clearMarks();
    pending_.settingsChanged = settings;
    pending_.focusedFilter = focusedFilter;
    pending_.data = true;
    // Called with the mutex held, here and in the other notifications, so requestBatch must not
    // run performModelUpdates or hasPendingChanges on the spot: both lock the same mutex.
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::filters_changed(const models::device_browser_model& model)
{
    const std::lock_guard lock(mutex_);
    pending_.filters = model.get_data().filters;
    pending_.filtersChanged = true;
    // The whole filters include any list or selection marked so far.
    pending_.lists = 0;
    pending_.selections = 0;
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::filter_changed(const models::device_browser_model& model,
                                                      browser_filters_property property)
{
    // Checked before bit() is used, so the shift stays in range and no mark is set that apply
    // would never read.
    if (static_cast<unsigned>(property) >= property_count) {
        return;
    }
    const std::lock_guard lock(mutex_);
    // Only this filter is copied; the others keep their mirrored values. If whole filters are
    // already pending, they go out with this value in them.
    models::apply_filter(pending_.filters, property, value_of(model.get_data().filters, property));
    pending_.lists |= bit(property);
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::filter_selection_changed(const models::device_browser_model& model,
                                                                browser_filters_property property)
{
    if (static_cast<unsigned>(property) >= property_count) {
        return;
    }
    const std::lock_guard lock(mutex_);
    // Changes the selection alone, so the mirrored list stays as last copied.
    models::apply_filter_selection(pending_.filters, property,
                                   models::filter_selection_of(model.get_data().filters, property));
    pending_.selections |= bit(property);
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::sounds_changed(const models::device_browser_model& model)
{
    const std::lock_guard lock(mutex_);
    pending_.sounds = model.get_data().sounds.items;
    pending_.soundSelection = model.get_data().sounds.selected_index;
    pending_.soundsChanged = true;
    // Row numbers refer to the old list. Dropping them with it keeps the marked rows inside the
    // mirrored sounds.
    pending_.rows.clear();
    pending_.soundSelectionChanged = false;
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::sound_selection_changed(const models::device_browser_model& model)
{
    const std::lock_guard lock(mutex_);
    // The value can be empty, which is why a separate flag marks the change.
    pending_.soundSelection = model.get_data().sounds.selected_index;
    pending_.soundSelectionChanged = true;
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::sound_item_changed(const models::device_browser_model& model,
                                                          std::int32_t position)
{
    const auto& sounds = model.get_data().sounds.items;
    const std::lock_guard lock(mutex_);
    // Only rows of both the model's list and the mirror.
    if (position < 0 || static_cast<std::size_t>(position) >= sounds.size() ||
        static_cast<std::size_t>(position) >= pending_.sounds.size()) {
        return;
    }
    const auto row = static_cast<std::size_t>(position);
    pending_.sounds[row] = sounds[row];
    // A set, so a row that changes several times in a batch is sent once, with its newest content.
    pending_.rows.insert(row);
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::settings_changed(const models::browser_settings& settings)
{
    const std::lock_guard lock(mutex_);
    pending_.settings = settings;
    pending_.settingsChanged = true;
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::focused_filter_changed(std::uint8_t filter)
{
    const std::lock_guard lock(mutex_);
    // The optional is value and mark in one; a later filter in the same batch replaces it.
    pending_.focusedFilter = filter;
    requestBatch();
}

void DeviceDisplayBrowserDataObserver::performModelUpdates()
{
    record batch;
    {
        const std::lock_guard lock(mutex_);
        // Copied: the mirror stays for later single changes.
        batch = pending_;
        clearMarks();
    }
    // The lambda refers to the local batch and moves out of it, so withDeviceModel has to run it
    // before returning.
    withDeviceModel([&batch](DeviceDisplayModel& display) {
        BrowserModel& page = *display.browserModel();
        // Settings and the open menu come first, because the whole-data branch below returns early
        // and doesn't carry them.
        if (batch.settingsChanged) {
            page.setSettings(batch.settings);
        }
        if (batch.focusedFilter) {
            page.setActiveMenu(*batch.focusedFilter);
        }
        if (batch.data) {
            page.setData({std::move(batch.filters), {std::move(batch.sounds), batch.soundSelection}});
            // Nothing narrower is left to send: the data already holds filters, sounds and
            // selection.
            return;
        }
        if (batch.filtersChanged) {
            page.setFilters(std::move(batch.filters));
        } else {
            // With both masks 0 this does nothing, so a batch about sounds alone leaves the
            // filters untouched.
            apply(page, batch.filters, batch.lists, batch.selections);
        }
        if (batch.soundsChanged) {
            page.setSounds({std::move(batch.sounds), batch.soundSelection});
            // Rows and a selection marked after sounds_changed are already in the list just sent.
            return;
        }
        for (const std::size_t row : batch.rows) {
            page.setSoundItem(static_cast<int>(row), batch.sounds[row]);
        }
        // After the rows, so the selection is set once their new content is in place.
        if (batch.soundSelectionChanged) {
            page.setSoundSelection(batch.soundSelection);
        }
    });
}

}  // namespace vq::odr::renderer
