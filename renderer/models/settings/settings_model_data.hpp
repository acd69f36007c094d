#pragma once

#include "vqcore/symbol.hpp"
#include "models/codec/record_packer.hpp"
#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_values.hpp"

#include <msgpack.hpp>

#include <bitset>
#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The device's user settings: one record with one msgpack form for the host's
// "settings_set" and "device_setting" and for the settings file. Keys and
// names always travel as text, also after the handshake.
namespace vq::odr::pmx::settings {

struct aftertouch_configuration {
    float curve = 0.67F;
    float sensitivity = 0.5F;
    float threshold = 0.0F;
    // Nanoseconds on the wire.
    std::chrono::milliseconds delay{0};
    friend bool operator==(const aftertouch_configuration&, const aftertouch_configuration&) = default;
};

// Holds the record defaults; make_default_settings_model_data gives the
// factory defaults.
struct settings_model_data {
    float led_brightness = 1.0F;
    float display_brightness = 1.0F;
    bool keyglow_enabled = true;
    vq::symbol global_led_color = default_global_led_color();
    bool usb_midi_2_enabled = false;
    bool usage_data_tracking_enabled = true;
    // Kept in memory only: never written, so every record read holds false.
    bool accessibility_enabled = false;
    settings::midi_output_port midi_output_port = settings::midi_output_port::usb_priority;
    settings::velocity_curve velocity_curve = settings::velocity_curve::linear;
    midi_mappings::aftertouch_mode aftertouch_mode = midi_mappings::aftertouch_mode::poly_key_pressure;
    settings::aftertouch_configuration aftertouch_configuration;
    // The template_name of the template in use.
    std::string active_midi_template;
    std::vector<midi_mappings::midi_template> midi_templates;
    bool speak_browser_preset = true;
    bool experimental_features_enabled = false;

    // "Blue", interned once.
    static vq::symbol default_global_led_color();

    // The first template whose name equals active_midi_template byte for
    // byte (an empty name finds the first unnamed template). Throw
    // missing_midi_template when there is none.
    const midi_mappings::midi_template& find_active_midi_template() const;
    const midi_mappings::midi_template& get_active_midi_template() const;
    midi_mappings::midi_template& get_active_midi_template();

    // The first template with this name.
    std::optional<std::size_t> find_midi_template_index(std::string_view name) const;

    // The active template's position. When none matches, logs an error and
    // falls back to the first template, or to none when there are no templates.
    std::optional<std::size_t> get_active_midi_template_index() const;

    // True when a template carries the active template's name and every
    // template has at least one page.
    bool is_valid() const;

    friend bool operator==(const settings_model_data&, const settings_model_data&) = default;
};

// No template carries the active template's name: a std::bad_optional_access
// that names the template looked for.
class missing_midi_template : public std::bad_optional_access {
public:
    explicit missing_midi_template(const std::string& name);
    const char* what() const noexcept override;

private:
    std::runtime_error message_;
};

// The number of fields that travel (all but accessibility_enabled).
inline constexpr std::size_t settings_wire_fields = 14;

// The record read from a settings map, starting from the record defaults:
// missing keys are logged and keep their defaults. Throws msgpack::type_error
// on a wrong kind, an unknown name or a template the keyboard cannot play.
settings_model_data convert_settings_model_data(const msgpack::object& object);

// What the host's "settings_set" changes: the values it sent, and which keys
// it sent them under (by position in the written order).
struct settings_update {
    settings_model_data values;
    std::bitset<settings_wire_fields> sent;

    // Takes over the values that were sent; every other setting (the MIDI
    // templates, usage-data consent ...) keeps what `current` holds.
    void apply_to(settings_model_data& current) const;
};

// As convert_settings_model_data, noting which keys the map held.
settings_update convert_settings_update(const msgpack::object& object);

// Appends the record as a map of 14 with text keys in the fixed order.
void pack_settings_model_data(codec::record_packer& packer, const settings_model_data& settings);

// The factory defaults: half brightness and the default MIDI template, active.
settings_model_data make_default_settings_model_data();

}  // namespace vq::odr::pmx::settings
