/*
 * Passes global state changes on through the shared links, one small handler per change. Focus
 * changes and active-instance changes both run update_control_target first, so the control target
 * is read afresh after either.
 */
#include "device/client_manager/global_state_observer.hpp"

#include "device/global_state/client_names.hpp"
#include "qml/screen/device_display_model.hpp"

namespace vq::odr::renderer {

void global_state_observer::update_control_target()
{
    links_.keyglow->update_focused_client();
    // The firmware and the device learn only whether a target exists, not which one it is.
    const bool present = links_.model->control_target().has_value();
    links_.firmware->setPluginFocus(present);
    links_.device->set_control_target_present(present);
}

void global_state_observer::genericdaw_available_changed(bool available)
{
    if (!available) {
        links_.mcu->refresh_leds();
    }
}

void global_state_observer::focus_client_changed(client_odr_client_name name)
{
    update_control_target();
    // Sent on every focus change, so moving to any client but tempo_config switches the tempo page
    // off again.
    links_.dawcontrol->set_tempo_page(name == client_names().tempo_config);
}

void global_state_observer::active_instance_client_changed(std::optional<client_odr_client_name> active)
{
    update_control_target();
    links_.parser->setActiveInstanceClient(active);
}

void global_state_observer::fixed_velocity_override_changed(bool fixed_velocity_override)
{
    links_.firmware->setFixedVelocity(fixed_velocity_override);
}

void global_state_observer::device_connection_state_changed(bool host_connected)
{
    links_.display->updateDeviceModel(
        [host_connected](DeviceDisplayModel& model) { model.deviceInformation()->setUSBHostConnected(host_connected); });
}

}  // namespace vq::odr::renderer
