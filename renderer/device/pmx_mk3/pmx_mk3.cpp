#include "device/pmx_mk3/pmx_mk3.hpp"

#include "device/pmx_mk3/device_event_format.hpp"
#include "device/pmx_mk3/engine_routing.hpp"

#include "qml/screen/device_display_model.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>

namespace vq::odr::renderer::pmx_mk3 {

using VQ::Kestrel2::DeviceEvent;

namespace {

constexpr auto first_key_light_led = static_cast<std::uint8_t>(vq::stm32mp1::pmx_mk3::led_interface::first_key_led);

// The accessible controls of the screen's text and of the selected track.
constexpr std::uint8_t screen_control = 52;
constexpr std::uint8_t selected_track_control = 53;

// Bit n of the mask: display button n + 1 held. Display buttons 1 to 4 have
// the ids 20 to 23, display buttons 5 to 8 the ids 16 to 19.
std::uint32_t held_display_buttons(const button_states& buttons)
{
    std::uint32_t held = 0;
    for (std::uint32_t n = 1; n <= 8; ++n) {
        const std::uint32_t id = n <= 4 ? 19 + n : 11 + n;
        held |= buttons.is_pressed(id) ? 1U << (n - 1) : 0U;
    }
    return held;
}

// A collaborator the device application cannot work without.
template <class Part>
std::shared_ptr<Part> required(std::shared_ptr<Part> part, const char* name)
{
    if (!part) {
        throw std::invalid_argument(std::string("PMX_MK3: no ") + name);
    }
    return part;
}

// The key lights: those given, else the keyboard's own with the firmware
// controller; one of the two is required.
std::shared_ptr<abstract_keyglow_engine> make_keyglow(PMX_MK3::parts& parts,
                                                      const std::shared_ptr<led_hardware_controller>& leds,
                                                      std::uint8_t keyCount,
                                                      const midi_mappings::midi_template& activeTemplate)
{
    if (parts.keyglowEngine) {
        return std::move(parts.keyglowEngine);
    }
    return std::make_shared<keyglow_engine>(leds, required(std::move(parts.firmwareController), "firmware controller"),
                                            first_key_light_led, keyCount, activeTemplate);
}

}  // namespace

PMX_MK3::PMX_MK3(std::shared_ptr<AbstractDeviceDisplayController> displayController,
                 std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds,
                 std::shared_ptr<AbstractParserRendererMediator> parserMediator,
                 std::shared_ptr<odr::pmx::settings::settings_model> settingsModel,
                 std::shared_ptr<abstract_fluxplay_engine_model> fluxplayEngineModel,
                 std::shared_ptr<abstract_global_play_assist_model> globalPlayAssistModel,
                 std::shared_ptr<accessibility_hub> accessibilityHub, engine_output_hook engineOutput, parts parts)
    : displayController_(required(std::move(displayController), "display controller")),
      leds_(required(std::move(leds), "LED interface")),
      ledController_(std::make_shared<led_hardware_controller>(
          leds_, required(accessibilityHub, "accessibility hub"), leds_->key_count())),
      keyglow_(make_keyglow(parts, ledController_, leds_->key_count(),
                            required(settingsModel, "settings model")->get_data().find_active_midi_template())),
      buttons_(std::make_shared<button_states>()),
      touches_(std::make_shared<erp_touch_state>()),
      delegates_(buttons_, ledController_, touches_, std::make_shared<models::device_plugin_chain_model>()),
      converter_(buttons_),
      display_(std::move(parts.displayObservers)),
      globalPlayAssistObserver_(std::make_shared<GlobalPlayAssistModelObserver>(displayController_, display_.fluxplay)),
      settingsModel_(std::move(settingsModel)),
      fluxplayEngineModel_(required(std::move(fluxplayEngineModel), "Fluxplay engine model")),
      globalPlayAssistModel_(required(std::move(globalPlayAssistModel), "global play-assist model")),
      properties_(std::make_shared<models::device_properties_model>()),
      settingsObserver_(std::make_shared<SettingsObserver>(keyglow_, *this)),
      keyglowFluxplayObserver_(std::make_shared<KeyglowEngineFluxplayObserver>(keyglow_)),
      accessibilityHub_(std::move(accessibilityHub)),
      accessibleDisplay_(required(std::move(parts.accessibleDisplay), "accessible-display mediator")),
      keyHandler_(accessibilityHub_, settingsModel_, touches_),
      engineOutput_(std::move(engineOutput)),
      displayPartsObserver_(std::make_shared<accessibility_display_parts_observer>(
          accessibilityHub_, screen_control, selected_track_control)),
      displayParts_(std::make_shared<pmx::global_display_parts_model>()),
      displayPartsModelObserver_(std::make_shared<DeviceDisplayDisplayPartsModelObserver>(displayController_))
{
    keyglow_->set_midi_template(settingsModel_->get_data().find_active_midi_template());
    properties_->set_observer(std::make_shared<DevicePropertyObserver>(std::move(parserMediator)));
    settingsModel_->add_observer(settingsObserver_);
    displayParts_->set_observer(displayPartsModelObserver_);
    fluxplayEngineModel_->add_observer(keyglowFluxplayObserver_);
    accessibleDisplay_->addButtonRowObserver(displayPartsObserver_);
    accessibleDisplay_->addErpRowObserver(displayPartsObserver_);
    accessibleDisplay_->addScreenObserver(displayPartsObserver_);
    accessibleDisplay_->forceUpdate();
    if (display_.device_plugin_chain) {
        delegates_.device_plugin_chain_model()->add_observer(display_.device_plugin_chain);
    }
}

PMX_MK3::~PMX_MK3()
{
    detachPageObservers();
    if (display_.device_plugin_chain) {
        delegates_.device_plugin_chain_model()->remove_observer(display_.device_plugin_chain);
    }
    settingsModel_->remove_observer(settingsObserver_);
    clearObserver(pluginChainModel_);
    clearObserver(keyglowModel_);
    clearObserver(instanceClientState_);
    clearObserver(parameterPagesModel_);
    watchTextInput(nullptr);
}

void PMX_MK3::handleDeviceEvent(const DeviceEvent& event)
{
    if (event.type == DeviceEvent::Button) {
        buttons_->set(event.id, event.value.pressed);
    }
    const std::optional<client_action> action = converter_.convert(event);
    if (!action) {
        spdlog::error("PMX_MK3::handleDeviceEvent: cannot convert DeviceEvent ({})", event);
        return;
    }
    if (const auto* touch = std::get_if<client_actions::erp_touch_event>(&*action)) {
        touch->touched ? touches_->touch(touch->encoder) : touches_->release(touch->encoder);
    }
    displayParts_->set_erp_touch_states(touches_->touched);
    displayParts_->set_button_states(held_display_buttons(*buttons_));
    displayParts_->set_shift_pressed(buttons_->is_shift_pressed());
    if (const auto* property = std::get_if<client_actions::unsigned_device_property_event>(&*action)) {
        properties_->set_property(property->name, protocol::device_property_value{property->value});
        if (property->name == modal_event_converter::properties().root_key) {
            spdlog::trace("PMX_MK3: root key changed to: {}", property->value);
            keyglow_->set_root_key(static_cast<std::uint8_t>(property->value));
        }
    }
    keyHandler_.handle(*action);
    if (!keyHandler_.withholds(*action)) {
        action_handler().handle(*action);
    }
    keyHandler_.after_delivery(*action);
}

void PMX_MK3::startLedOutput()
{
    if (leds_->switched_on()) {
        return;
    }
    // What the coprocessor shows before is unknown: every LED goes out, also
    // those that no page has set.
    leds_->mark_all_changed();
    leds_->switch_on();
}

void PMX_MK3::resendDeviceProperties()
{
    properties_->notify_model_changed();
}

void PMX_MK3::set_usb_host_connected(bool connected)
{
    if (std::exchange(usbHostConnected_, connected) != connected) {
        recomputeEngineMode();
    }
}

void PMX_MK3::set_control_target_present(bool present)
{
    if (std::exchange(controlTargetPresent_, present) != present) {
        recomputeEngineMode();
    }
}

void PMX_MK3::set_data_tracking_event_sender(std::shared_ptr<abstract_data_tracker> tracker)
{
    keyHandler_.set_data_tracking_event_sender(std::move(tracker));
}

void PMX_MK3::recomputeEngineMode()
{
    const auto& settings = settingsModel_->get_data();
    const bool portDual = settings.midi_output_port == odr::pmx::settings::midi_output_port::dual;
    const engine_routing routing = route_engine_output(portDual, controlTargetPresent_, usbHostConnected_,
                                                       settings.find_active_midi_template().midi_output_preference);
    fluxplayEngineModel_->set_mode(routing.mode);
    if (engineOutput_) {
        engineOutput_(routing.output_to_device);
    }
    fluxplayEngineModel_->notify_model_changed();
}

// The Speak Preset button of an instance's browser page is there while the
// accessibility is on.
void PMX_MK3::updateAccessibilityEnabled()
{
    displayController_->updateDeviceModel([enabled = settingsModel_->get_data().accessibility_enabled](
                                              DeviceDisplayModel& model) {
        model.browserModel()->setSpeakPresetVisible(enabled);
    });
}

// Checked, the screen reader reads the browser page's text.
void PMX_MK3::updateSpeakBrowserPresetState()
{
    displayController_->updateDeviceModel([speak = settingsModel_->get_data().speak_browser_preset](
                                              DeviceDisplayModel& model) {
        model.browserModel()->setSpeakPresetState(speak);
    });
}

}  // namespace vq::odr::renderer::pmx_mk3
