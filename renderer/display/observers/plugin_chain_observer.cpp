/*
 * Hands a chain notification to the display as its own updateDeviceModel() change, with nothing
 * merged or delayed here.
 */
#include "display/observers/plugin_chain_observer.hpp"

#include "qml/screen/device_display_model.hpp"

#include <utility>

namespace vq::odr::renderer {

DeviceDisplayPluginChainModelObserver::DeviceDisplayPluginChainModelObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : controller_(std::move(controller))
{
}

void DeviceDisplayPluginChainModelObserver::model_changed(const models::plugin_chain_model& model)
{
    // The chain is copied at once, so the change reads nothing of `model` later. The copy is moved
    // out when the change runs, so a change may run just once.
    controller_->updateDeviceModel([chain = model.get_data()](DeviceDisplayModel& display) mutable {
        display.pluginChain()->setPluginChainData(std::move(chain));
    });
}

void DeviceDisplayPluginChainModelObserver::current_plugin_index_changed(std::int32_t index)
{
    controller_->updateDeviceModel(
        [index](DeviceDisplayModel& display) { display.pluginChain()->setCurrentPluginIndex(index); });
}

}  // namespace vq::odr::renderer
