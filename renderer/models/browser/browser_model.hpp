#pragma once

#include "models/browser/browser_filters.hpp"
#include "models/browser/browser_results.hpp"
#include "models/identifiers/identifiers.hpp"
#include "models/observers/observer_storage.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace vq::odr::models {

// A host instance's preset browser: its filters and results, and its
// switches. The device uses it with protocol::device_asset_id.
template <typename Asset>
class browser_model {
public:
    // Every change to the filters or the results ends in data_changed unless
    // a more specific slot on the way is overridden; a whole new model
    // reaches data_changed and settings_changed.
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const browser_model& model)
        {
            data_changed(model);
            settings_changed(model.get_settings());
        }
        virtual void data_changed(const browser_model& model) = 0;
        virtual void filters_changed(const browser_model& model) { data_changed(model); }
        virtual void filter_changed(const browser_model& model, browser_filters_property /*property*/)
        {
            filters_changed(model);
        }
        virtual void filter_selection_changed(const browser_model& model, browser_filters_property property)
        {
            filter_changed(model, property);
        }
        virtual void sounds_changed(const browser_model& model) { data_changed(model); }
        virtual void sound_selection_changed(const browser_model& model) { data_changed(model); }
        virtual void sound_item_changed(const browser_model& model, std::int32_t /*position*/)
        {
            data_changed(model);
        }
        virtual void settings_changed(const browser_settings& settings) = 0;
        virtual void focused_filter_changed(std::uint8_t /*filter*/) {}
    };

    const browser_data<Asset>& get_data() const noexcept { return data_; }
    browser_data<Asset>& data() noexcept { return data_; }
    const browser_settings& get_settings() const noexcept { return settings_; }
    browser_settings& settings() noexcept { return settings_; }

    // The filter column the user works on: 0 to 5 the brand, bank, subbank,
    // type, subtype and character lists, 6 the products. The device's own:
    // no host message carries it.
    std::uint8_t focused_filter() const noexcept { return focused_filter_; }
    void set_focused_filter(std::uint8_t filter) noexcept { focused_filter_ = filter; }

    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_model_changed() const { observer_.notify(&observer::model_changed, *this); }
    void notify_data_changed() const { observer_.notify(&observer::data_changed, *this); }
    void notify_filters_changed() const { observer_.notify(&observer::filters_changed, *this); }
    void notify_filter_changed(browser_filters_property property) const
    {
        observer_.notify(&observer::filter_changed, *this, property);
    }
    void notify_filter_selection_changed(browser_filters_property property) const
    {
        observer_.notify(&observer::filter_selection_changed, *this, property);
    }
    void notify_sounds_changed() const { observer_.notify(&observer::sounds_changed, *this); }
    void notify_sound_selection_changed() const { observer_.notify(&observer::sound_selection_changed, *this); }
    void notify_sound_item_changed(std::int32_t position) const
    {
        observer_.notify(&observer::sound_item_changed, *this, position);
    }
    void notify_settings_changed() const { observer_.notify(&observer::settings_changed, settings_); }
    void notify_focused_filter_changed() const { observer_.notify(&observer::focused_filter_changed, focused_filter_); }

private:
    browser_data<Asset> data_;
    browser_settings settings_;
    std::uint8_t focused_filter_ = 6;
    single_observer<observer> observer_;
};

using device_browser_model = browser_model<protocol::device_asset_id>;

}  // namespace vq::odr::models
