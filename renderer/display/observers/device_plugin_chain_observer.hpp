#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <memory>

// Carries the DAW's plug-in chain, as the DAW control keeps it, to the DAW
// chain row: each notification copies what it needs out of the record into
// one job for the GUI thread. Notifications without their own job (a new
// chain, the owner, its view, the host slot) send the whole chain; the view
// model compares before it changes anything.
namespace vq::odr::renderer {

class DeviceDisplayDevicePluginChainObserver final : public models::device_plugin_chain_model::observer {
public:
    explicit DeviceDisplayDevicePluginChainObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);

    // Event thread.
    void model_changed(const models::device_plugin_chain_model_data& data) override;
    void host_section_changed(const models::device_plugin_chain_model_data& data) override;
    void selected_index_changed(const models::device_plugin_chain_model_data& data) override;
    void view_index_changed(const models::device_plugin_chain_model_data& data) override;
    void active_changed(const models::device_plugin_chain_model_data& data) override;
    void vts_plugin_index_changed(const models::device_plugin_chain_model_data& data) override;

private:
    const std::shared_ptr<AbstractDeviceDisplayController> controller_;
};

}  // namespace vq::odr::renderer
