#pragma once

#include "models/browser/browser_model.hpp"
#include "models/host_mirror/focused_observer_base.hpp"

#include <cstdint>
#include <optional>

// Mirrors an instance's preset browser. Until the whole browser data has been
// sent, every change sends it whole; after that each change sends only the
// part that differs from what was sent last. The settings travel on their
// own, when they differ from those sent last.
namespace vq::odr::protocol::host_model_observers {

using host_browser_model = models::browser_model<host_models::file_asset>;

class browser_model_observer final : public host_browser_model::observer, public impl::focused_observer_base {
public:
    using focused_observer_base::focused_observer_base;

    void data_changed(const host_browser_model& model) override;
    void filters_changed(const host_browser_model& model) override;
    void filter_changed(const host_browser_model& model, models::browser_filters_property property) override;
    void filter_selection_changed(const host_browser_model& model, models::browser_filters_property property) override;
    void sounds_changed(const host_browser_model& model) override;
    void sound_selection_changed(const host_browser_model& model) override;
    void sound_item_changed(const host_browser_model& model, std::int32_t position) override;
    void settings_changed(const models::browser_settings& settings) override;

    // The device has lost what was sent: the next change sends in full.
    void forget_sent() noexcept
    {
        sent_data_.reset();
        sent_settings_.reset();
    }

private:
    using browser_data = models::browser_data<host_models::file_asset>;

    // Sends the whole data when it was never sent; false when nothing more
    // is to be done (not focused, or the whole data went out).
    bool sent_whole_data_first(const host_browser_model& model);
    void send_data(const browser_data& data);

    std::optional<browser_data> sent_data_;
    std::optional<models::browser_settings> sent_settings_;
};

}  // namespace vq::odr::protocol::host_model_observers
