/*
 * Replaces the screen's whole instance client state, with one job per notification.
 */
#include "display/instance_observer/instance_state_observer.hpp"

#include "qml/screen/device_display_model.hpp"

namespace vq::odr::renderer {

void DeviceDisplayInstanceClientStateObserver::host_owned_instance_client_state_changed(
    const odr::pmx::instance::host_owned_instance_client_state_data& state)
{
    // Captured by value, so the job doesn't depend on the caller's record staying alive.
    display_->updateDeviceModel(
        [state](DeviceDisplayModel& model) { model.instanceClientState()->setState(state); });
}

}  // namespace vq::odr::renderer
