/*
 * Builds the client delegates for this keyboard and wires them to one common set of hardware-side
 * objects. The constructor stores the shared pointers it is given and creates the global state
 * model once; after that the create methods only read these members, so they can be called
 * repeatedly and in any order, and each call returns a new object owned by the caller. The
 * delegates take the LED controller, the held buttons and the touched encoders first, then what
 * the particular client needs; the instance action filter takes none of the three. Members are
 * passed without a move so that the factory keeps its own share, while shared pointers that arrive
 * as arguments are moved on.
 */
#include "device/pmx_mk3/controller_factory.hpp"

#include "device/pmx_mk3/delegates/genericdaw_client_delegate.hpp"
#include "device/pmx_mk3/delegates/global_state_client_delegate.hpp"
#include "device/pmx_mk3/delegates/instance_client_delegate.hpp"
#include "device/pmx_mk3/delegates/mcu_client_delegate.hpp"
#include "device/pmx_mk3/delegates/midi_templates_client_delegate.hpp"
#include "device/pmx_mk3/delegates/notification_client_delegate.hpp"
#include "device/pmx_mk3/delegates/play_assist_pmx_mk3_delegate.hpp"
#include "device/pmx_mk3/delegates/settings_client_delegate.hpp"
#include "device/pmx_mk3/delegates/standalone_midi_device_delegate.hpp"
#include "device/pmx_mk3/delegates/tempo_config_client_device_delegate.hpp"
#include "device/pmx_mk3/delegates/welcome_client_device_delegate.hpp"

#include <utility>

namespace vq::odr::renderer::pmx_mk3 {

// The parameters come as buttons, LEDs, touches, while the initializers follow the declaration
// order of the members, which is the order C++ uses whatever is written here. The pointers are
// stored unchecked, so a null argument reaches the delegates as null. The global state model is
// the one member made here rather than passed in.
controller_factory::controller_factory(std::shared_ptr<const button_states> buttons,
                                       std::shared_ptr<pmx_mk3::led_hardware_controller> leds,
                                       std::shared_ptr<const erp_touch_state> touches,
                                       std::shared_ptr<models::device_plugin_chain_model> device_chain)
    : buttons_(std::move(buttons)),
      touches_(std::move(touches)),
      leds_(std::move(leds)),
      global_state_(std::make_shared<pmx::global_state_model>()),
      device_chain_(std::move(device_chain))
{
}

std::unique_ptr<abstract_genericdaw_device_specific_delegate> controller_factory::create_genericdaw_delegate(
    std::shared_ptr<const genericdaw_state_model> state)
{
    // Takes the device plug-in chain as well, the same object that the instance delegate gets, so
    // both work on one chain state.
    return std::make_unique<genericdaw_client_delegate>(leds_, buttons_, touches_, device_chain_, std::move(state));
}

std::unique_ptr<abstract_mcu_device_specific_delegate> controller_factory::create_mcu_delegate(
    std::shared_ptr<const mcu_state_model> state)
{
    return std::make_unique<mcu_client_delegate>(leds_, buttons_, touches_, std::move(state));
}

std::unique_ptr<abstract_notification_device_specific_delegate> controller_factory::create_notification_delegate(
    std::shared_ptr<const notification_model> queue)
{
    return std::make_unique<notification_client_delegate>(leds_, buttons_, touches_, std::move(queue));
}

std::unique_ptr<abstract_play_assist_device_specific_delegate> controller_factory::create_play_assist_delegate(
    std::shared_ptr<const models::fluxplay_engine_model> engine,
    std::shared_ptr<const models::global_play_assist_model> global)
{
    return std::make_unique<play_assist_pmx_mk3_delegate>(leds_, buttons_, touches_, std::move(engine),
                                                          std::move(global));
}

std::unique_ptr<abstract_instance_device_specific_delegate> controller_factory::create_instance_delegate(
    pmx::instance_client_models models)
{
    // The models arrive as one bundle by value and are moved in whole; the chain is passed
    // separately because it belongs to the device and not to one instance's models.
    return std::make_unique<instance_client_delegate>(leds_, buttons_, touches_, device_chain_, std::move(models));
}

std::unique_ptr<abstract_device_action_filter> controller_factory::create_instance_action_filter(
    std::shared_ptr<const odr::pmx::instance::instance_client_state> state)
{
    // Built from the client state alone: no LEDs, buttons or touches go in.
    return std::make_unique<instance_client_action_filter>(std::move(state));
}

std::unique_ptr<abstract_global_state_device_specific_delegate> controller_factory::create_global_state_delegate()
{
    // Gets the same model that global_state() hands out, so a change made through either is seen
    // by both.
    return std::make_unique<global_state_client_delegate>(leds_, buttons_, touches_, global_state_);
}

std::unique_ptr<abstract_standalone_midi_device_specific_delegate> controller_factory::create_standalone_midi_delegate(
    const pmx::template_page_state& page, std::shared_ptr<const settings_model> settings)
{
    // The page is forwarded as the reference it came in as, without shared ownership, while the
    // settings pointer is moved in.
    return std::make_unique<standalone_midi_device_delegate>(leds_, buttons_, touches_, page, std::move(settings));
}

std::unique_ptr<abstract_settings_device_specific_delegate> controller_factory::create_settings_delegate(
    std::shared_ptr<const settings_model> settings, std::shared_ptr<const settings_page_view_state_model> view,
    std::shared_ptr<const text_input_model> input)
{
    // Besides the settings, the view state and the text input, this delegate gets the shared
    // global state; the MIDI templates delegate, otherwise built alike, does not.
    return std::make_unique<settings_client_delegate>(leds_, buttons_, touches_, global_state_, std::move(settings),
                                                      std::move(view), std::move(input));
}

std::unique_ptr<abstract_midi_templates_device_specific_delegate> controller_factory::create_midi_templates_delegate(
    std::shared_ptr<const settings_model> settings, std::shared_ptr<const midi_templates_view_state_model> view,
    std::shared_ptr<const text_input_model> input)
{
    return std::make_unique<midi_templates_client_delegate>(leds_, buttons_, touches_, std::move(settings),
                                                            std::move(view), std::move(input));
}

std::unique_ptr<abstract_welcome_device_specific_delegate> controller_factory::create_welcome_delegate(
    const std::shared_ptr<AbstractDeviceDisplayController>& /*display*/)
{
    // The display parameter is unnamed because this keyboard's welcome delegate is built without
    // it; it stays in the signature so that the method still overrides the base.
    return std::make_unique<welcome_client_device_delegate>(leds_, buttons_, touches_);
}

std::unique_ptr<abstract_tempo_config_device_specific_delegate> controller_factory::create_tempo_delegate()
{
    return std::make_unique<tempo_config_client_device_delegate>(leds_, buttons_, touches_);
}

}  // namespace vq::odr::renderer::pmx_mk3
