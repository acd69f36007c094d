#pragma once

#include "models/identifiers/identifiers.hpp"
#include "models/parameters/parameter_page_model.hpp"
#include "protocol/host_mirror/asset_registrar.hpp"
#include "protocol/host_mirror/focused_observer_base.hpp"

#include <optional>

// Mirrors an instance's parameter pages: the plug-in data and the host-owned
// view state when they differ from what was sent last, single properties and
// parameter values once the whole plug-in data has been sent (the whole
// plug-in data before that). The device-owned view state is the device's.
// The plug-in's picture is stored on the device before a record names it and
// kept there while the sent record names it.
namespace vq::odr::protocol::host_model_observers {

using host_parameter_page_model = models::parameter_page_model<host_models::file_asset>;

class parameter_page_observer final : public host_parameter_page_model::observer,
                                      public impl::focused_observer_base {
public:
    parameter_page_observer(std::shared_ptr<host_msgpack_sender> sender, client_odr_client_name client,
                            std::shared_ptr<abstract_asset_registrar> registrar = nullptr)
        : focused_observer_base(std::move(sender), client), registrar_(std::move(registrar))
    {
    }

    void model_changed(const host_parameter_page_model& model) override;
    void device_owned_viewstate_changed(const models::parameter_page_device_owned_viewstate& viewstate) override;
    void host_owned_viewstate_changed(const host_parameter_page_model& model) override;
    void plugin_data_changed(const host_parameter_page_model& model) override;
    void plugin_data_property_changed(const host_parameter_page_model& model,
                                      models::parameter_page_plugin_data_property property) override;
    void parameter_value_changed(const host_parameter_page_model& model, parameter_id parameter) override;

    // Takes the model's picture into use on the device (after a handshake
    // reply, which lists what the device holds).
    void hold_assets(const host_parameter_page_model& model);

    // The device has lost what was sent: the next change sends in full.
    void forget_sent() noexcept
    {
        sent_plugin_data_.reset();
        sent_viewstate_.reset();
    }

private:
    using plugin_data = models::parameter_page_plugin_data<host_models::file_asset>;

    void send_plugin_data(const plugin_data& data);

    std::shared_ptr<abstract_asset_registrar> registrar_;
    std::optional<plugin_data> sent_plugin_data_;
    std::optional<models::parameter_page_host_owned_viewstate> sent_viewstate_;
    asset_hold background_hold_;
};

}  // namespace vq::odr::protocol::host_model_observers
