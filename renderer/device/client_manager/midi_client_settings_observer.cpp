#include "device/client_manager/midi_client_settings_observer.hpp"

namespace vq::odr::renderer {

void midi_client_settings_observer::send_active_template(const settings_model_data& settings)
{
    firmware_->setMIDITemplate(settings.find_active_midi_template(), nullptr);
}

void midi_client_settings_observer::model_changed(const settings_model_data& settings)
{
    send_active_template(settings);
    firmware_->setDisplayBrightness(settings.display_brightness);
    firmware_->setLEDBrightness(settings.led_brightness);
    firmware_->setVelocityCurve(settings.velocity_curve);
    firmware_->setDefaultLedColor(settings.global_led_color);
    firmware_->setKeyglowEnabled(settings.keyglow_enabled);
    firmware_->setAftertouchMode(settings.aftertouch_mode);
    aftertouch_configuration_changed(settings);
    firmware_->setMIDIOutputPort(settings.midi_output_port);
}

void midi_client_settings_observer::brightness_changed(const settings_model_data& settings)
{
    firmware_->setDisplayBrightness(settings.display_brightness);
    firmware_->setLEDBrightness(settings.led_brightness);
}

void midi_client_settings_observer::global_led_color_changed(const settings_model_data& settings)
{
    firmware_->setDefaultLedColor(settings.global_led_color);
}

void midi_client_settings_observer::midi_templates_changed(const settings_model_data& settings)
{
    send_active_template(settings);
}

void midi_client_settings_observer::active_midi_template_changed(const settings_model_data& settings)
{
    send_active_template(settings);
}

void midi_client_settings_observer::velocity_curve_changed(const settings_model_data& settings)
{
    firmware_->setVelocityCurve(settings.velocity_curve);
}

void midi_client_settings_observer::aftertouch_mode_changed(const settings_model_data& settings)
{
    firmware_->setAftertouchMode(settings.aftertouch_mode);
}

void midi_client_settings_observer::aftertouch_configuration_changed(const settings_model_data& settings)
{
    const auto& aftertouch = settings.aftertouch_configuration;
    firmware_->setAftertouchCurve(aftertouch.curve);
    firmware_->setAftertouchSensitivity(aftertouch.sensitivity);
    firmware_->setAftertouchThreshold(aftertouch.threshold);
    firmware_->setAftertouchDelay(aftertouch.delay);
}

}  // namespace vq::odr::renderer
