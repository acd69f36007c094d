#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"

#include <cstdint>
#include <memory>

// Carries the focused host instance's plug-in chain to the plug-in chain
// page: each notification copies what changed into one job for the GUI
// thread, and the jobs run in the order they were posted.
namespace vq::odr::renderer {

class DeviceDisplayPluginChainModelObserver final : public models::plugin_chain_model::observer {
public:
    explicit DeviceDisplayPluginChainModelObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);

    // Event thread.
    void model_changed(const models::plugin_chain_model& model) override;
    void current_plugin_index_changed(std::int32_t index) override;

private:
    const std::shared_ptr<AbstractDeviceDisplayController> controller_;
};

}  // namespace vq::odr::renderer
