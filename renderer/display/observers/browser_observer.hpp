#pragma once

#include "display/observers/rate_limited_observer.hpp"
#include "models/browser/browser_model.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

// Carries the focused instance's preset browser to the browser page in 10 ms
// batches. The pending record mirrors the whole browser (filters, sounds,
// selection, settings) and marks what changed: a batch applies a whole new
// browser alone, else whole filters or single lists and selections, whole
// sounds or single rows and the selection. The mirror stays between batches,
// so single changes always build on the latest whole lists. Rows outside the
// mirrored sounds are ignored.
namespace vq::odr::renderer {

class DeviceDisplayBrowserDataObserver final : public AbstractRateLimitedDeviceDisplayObserver,
                                               public models::device_browser_model::observer {
    Q_OBJECT

public:
    explicit DeviceDisplayBrowserDataObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);

    bool hasPendingChanges() const override;

    // Event thread.
    void data_changed(const models::device_browser_model& model) override;
    void filters_changed(const models::device_browser_model& model) override;
    void filter_changed(const models::device_browser_model& model, models::browser_filters_property property) override;
    void filter_selection_changed(const models::device_browser_model& model,
                                  models::browser_filters_property property) override;
    void sounds_changed(const models::device_browser_model& model) override;
    void sound_selection_changed(const models::device_browser_model& model) override;
    void sound_item_changed(const models::device_browser_model& model, std::int32_t position) override;
    void settings_changed(const models::browser_settings& settings) override;
    // The open menu follows the filter the user works on.
    void focused_filter_changed(std::uint8_t filter) override;

protected:
    void performModelUpdates() override;

private:
    struct record {
        models::device_browser_filters filters;
        std::vector<models::device_sound_item> sounds;
        std::optional<std::int32_t> soundSelection;
        models::browser_settings settings;
        bool data = false;
        bool settingsChanged = false;
        bool filtersChanged = false;
        // Bit p for browser_filters_property p.
        std::uint32_t lists = 0;
        std::uint32_t selections = 0;
        bool soundsChanged = false;
        std::unordered_set<std::size_t> rows;
        bool soundSelectionChanged = false;
        std::optional<std::uint8_t> focusedFilter;
    };

    // Under the mutex.
    bool pending() const;
    void clearMarks();

    mutable std::mutex mutex_;
    record pending_;
};

}  // namespace vq::odr::renderer
