/*
 * Turns the encoders and screen buttons of the Hardware tab into changes of the settings model and
 * of the engine's MIDI configuration. A touch loads an encoder's accumulator from the stored
 * setting, and a later turn steps on from there, stores the result and notifies the model. Buttons
 * 7 and 8 share the reboot dialog: with it closed they choose a USB MIDI version, with it open
 * they cancel or reboot. The dialog flag lives in the view state that the settings client also
 * reads to hold the focus.
 */
#include "clients/settings/settings_hardware_tab.hpp"

#include "board/leds/led_colors.hpp"
#include "device/global_state/global_state_model.hpp"
#include "engines/models/fluxplay_engine_model.hpp"

#include <spdlog/spdlog.h>

#include <cmath>
#include <utility>

namespace vq::odr::renderer {

namespace {

using odr::pmx::settings::midi_output_port;

// Unscoped, so that the numbers carried by the events compare with the names directly in the
// switches below.
enum encoder : std::uint8_t { led_brightness = 1, color = 3, keyglow = 5, display_brightness = 7 };
enum button : std::uint8_t { midi_clock = 3, usb_output = 4, dual_output = 5, midi_1 = 7, midi_2 = 8 };

// Inverse of the 0.01 scaling in handle. It rounds instead of cutting, so a float just below a
// whole percent keeps its step: 0.125 gives 12.5 and loads 13.
std::int32_t percent(float brightness)
{
    return static_cast<std::int32_t>(std::lround(brightness * 100.0F));
}

}  // namespace

// The base class is built first and takes over the settings pointer, so the booted version must be
// read through settings_ and not through the moved-from parameter. It is read this once, so the
// stored settings must be in the model before the handler is built.
settings_client_hardware_tab_event_handler::settings_client_hardware_tab_event_handler(
    std::shared_ptr<odr::pmx::settings::settings_model> settings, std::shared_ptr<AbstractDeviceDisplayController> display,
    std::shared_ptr<settings_page_view_state_model> view, std::shared_ptr<models::fluxplay_engine_model> engines,
    std::shared_ptr<abstract_settings_device_specific_delegate> delegate,
    std::shared_ptr<const pmx::global_state_model> global_state, reboot_function reboot)
    : abstract_settings_client_tab_event_handler(std::move(settings), std::move(display), std::move(view),
                                                 std::move(delegate)),
      bootedUsbMidi2_(settings_->get_data().usb_midi_2_enabled),
      engines_(std::move(engines)),
      globalState_(std::move(global_state)),
      reboot_(std::move(reboot))
{
}

// An accumulator yields an index only when a turn moves it; without one nothing is stored or
// notified.
void settings_client_hardware_tab_event_handler::handle(const client_actions::erp_event& event)
{
    if (view_->restart_dialog_open) {
        return;
    }
    auto& data = settings_->data();
    switch (event.encoder) {
    case led_brightness:
        if (const auto index = ledBrightness_.accumulate(event.delta)) {
            data.led_brightness = static_cast<float>(*index) * 0.01F;
            settings_->notify_brightness_changed();
            delegate_->refresh_leds();
        }
        break;
    case color:
        if (const auto index = color_.accumulate(event.delta)) {
            // The accumulator's range of 1 to 16 fits the narrowing cast. An index without a
            // colour code leaves the setting as it is.
            const auto code = stm32mp1::pmx_mk3::led_color_code_from_index(static_cast<std::uint8_t>(*index));
            if (code) {
                data.global_led_color = color_index_to_symbol(*code);
                settings_->notify_global_led_color_changed();
                delegate_->refresh_leds();
            }
        }
        break;
    case keyglow:
        if (const auto index = keyglow_.accumulate(event.delta)) {
            data.keyglow_enabled = *index != 0;
            settings_->notify_model_changed();
            delegate_->refresh_leds();
        }
        break;
    case display_brightness:
        if (const auto index = displayBrightness_.accumulate(event.delta)) {
            data.display_brightness = static_cast<float>(*index) * 0.01F;
            // Both brightness settings share this notification. No LED depends on the screen's
            // value here, so the LEDs are not refreshed.
            settings_->notify_brightness_changed();
        }
        break;
    default:
        break;
    }
}

void settings_client_hardware_tab_event_handler::handle_touch(const client_actions::erp_touch_event& event)
{
    if (!event.touched || view_->restart_dialog_open) {
        return;
    }
    const auto& data = settings_->get_data();
    switch (event.encoder) {
    case led_brightness:
        ledBrightness_.load(percent(data.led_brightness));
        break;
    case color:
        // A colour off the encoder's walk has no index and loads 0, below the range of 1 to 16
        // that color_ covers.
        color_.load(stm32mp1::pmx_mk3::led_color_index_from_symbol(data.global_led_color).value_or(0));
        break;
    case keyglow:
        keyglow_.load(data.keyglow_enabled ? 1 : 0);
        break;
    case display_brightness:
        displayBrightness_.load(percent(data.display_brightness));
        break;
    default:
        break;
    }
}

// Cases that return leave the view state alone; those that break have opened or closed the dialog
// and go on to the shared update at the end.
void settings_client_hardware_tab_event_handler::handle_display_button(const client_actions::display_button& event)
{
    if (!event.pressed) {
        delegate_->refresh_leds();
        return;
    }
    switch (event.button) {
    case midi_clock:
        // This flag belongs to the engine's MIDI configuration, not to the settings model the
        // other controls change.
        if (engines_->data().midi_configuration.experimental_features_enabled) {
            auto& configuration = engines_->data().midi_configuration;
            configuration.send_midi_clock = !configuration.send_midi_clock;
            engines_->notify_midi_configuration_changed();
        }
        return;
    case usb_output:
        set_midi_output(midi_output_port::usb_priority);
        return;
    case dual_output:
        set_midi_output(midi_output_port::dual);
        return;
    case midi_1:
        if (view_->restart_dialog_open) {
            // The new version was stored when the dialog opened, so cancelling has to write the
            // old one back: booted with false, button 8 stores true and button 7 stores false
            // again.
            settings_->data().usb_midi_2_enabled = bootedUsbMidi2_;
            settings_->notify_usb_midi_2_changed();
            view_->restart_dialog_open = false;
        } else if (bootedUsbMidi2_) {
            choose_midi_2(false);
        } else {
            return;
        }
        break;
    case midi_2:
        if (view_->restart_dialog_open) {
            // A failed reboot closes the dialog too and keeps the new version stored.
            if (!reboot_()) {
                spdlog::error("Settings: the reboot for the new USB MIDI version failed; it applies at the next start");
            }
            view_->restart_dialog_open = false;
        } else if (!bootedUsbMidi2_) {
            choose_midi_2(true);
        } else {
            return;
        }
        break;
    default:
        return;
    }
    update_view_state_model();
    delegate_->refresh_leds();
}

// Stores the choice before the question is answered, so confirming needs only the reboot. The
// caller passes the open dialog on to the screen.
void settings_client_hardware_tab_event_handler::choose_midi_2(bool midi_2)
{
    settings_->data().usb_midi_2_enabled = midi_2;
    settings_->notify_usb_midi_2_changed();
    view_->restart_dialog_open = true;
}

// An empty global state counts as no computer connected. Choosing the current port again notifies
// nobody, yet the LEDs are refreshed in either case.
void settings_client_hardware_tab_event_handler::set_midi_output(midi_output_port port)
{
    auto& data = settings_->data();
    if (globalState_ && globalState_->host_connected() && data.midi_output_port != port) {
        data.midi_output_port = port;
        settings_->notify_model_changed();
    }
    delegate_->refresh_leds();
}

}  // namespace vq::odr::renderer
