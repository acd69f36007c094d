#pragma once

#include "models/browser/browser_model.hpp"
#include "protocol/host_mirror/asset_registrar.hpp"
#include "protocol/host_mirror/focused_observer_base.hpp"

#include <cstdint>
#include <optional>
#include <vector>

// Mirrors an instance's preset browser. Until the whole browser data has been
// sent, every change sends it whole; after that each change sends only the
// part that differs from what was sent last. The settings travel on their
// own, when they differ from those sent last. Product and preset pictures
// are stored on the device before a record names them and kept there while
// the sent records name them.
namespace vq::odr::protocol::host_model_observers {

using host_browser_model = models::browser_model<host_models::file_asset>;

class browser_model_observer final : public host_browser_model::observer, public impl::focused_observer_base {
public:
    browser_model_observer(std::shared_ptr<host_msgpack_sender> sender, client_odr_client_name client,
                           std::shared_ptr<abstract_asset_registrar> registrar = nullptr)
        : focused_observer_base(std::move(sender), client), registrar_(std::move(registrar))
    {
    }

    void data_changed(const host_browser_model& model) override;
    void filters_changed(const host_browser_model& model) override;
    void filter_changed(const host_browser_model& model, models::browser_filters_property property) override;
    void filter_selection_changed(const host_browser_model& model, models::browser_filters_property property) override;
    void sounds_changed(const host_browser_model& model) override;
    void sound_selection_changed(const host_browser_model& model) override;
    void sound_item_changed(const host_browser_model& model, std::int32_t position) override;
    void settings_changed(const models::browser_settings& settings) override;

    // Takes the model's pictures into use on the device (after a handshake
    // reply, which lists what the device holds).
    void hold_assets(const host_browser_model& model);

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

    std::shared_ptr<abstract_asset_registrar> registrar_;
    std::optional<browser_data> sent_data_;
    std::optional<models::browser_settings> sent_settings_;
    // The pictures of the sent products, and of the sent presets by place.
    std::vector<asset_hold> product_holds_;
    std::vector<asset_hold> sound_holds_;
};

}  // namespace vq::odr::protocol::host_model_observers
