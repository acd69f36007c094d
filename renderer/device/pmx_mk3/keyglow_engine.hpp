#pragma once

#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/abstract_keyglow_engine.hpp"
#include "engines/models/fluxplay_engine_model_data.hpp"
#include "models/midi_mappings/midi_template.hpp"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>

// Decides what the light above each key shows: the colour of the key zone the
// key belongs to, a host's own key colours, the scale guidance of the
// keyboard's play engines and the notes sounding now. The lights are the
// coprocessor's (it shows the zone colours itself) unless the engines are on
// or host colours are in effect for a zone that lets them through; only then
// does the engine compute and send them, one list per update. Event thread.
namespace vq::odr::renderer {

class AbstractFirmwareController;

class keyglow_engine final : public pmx_mk3::abstract_keyglow_engine {
public:
    // One light per key of the largest model.
    static constexpr std::size_t max_keys = 88;
    static constexpr std::uint8_t default_color_code = 11;  // Blue
    static constexpr std::int8_t initial_root_key = 48;

    // Throws std::length_error for more than max_keys keys.
    keyglow_engine(std::shared_ptr<abstract_led_hardware_controller> leds,
                   std::shared_ptr<AbstractFirmwareController> firmware, std::uint8_t first_led,
                   std::uint8_t key_count, midi_mappings::midi_template midi_template);

    void set_global_led_color(vq::symbol color) override;
    void set_midi_template(const midi_mappings::midi_template& midi_template) override;
    // The note the first key plays.
    void set_root_key(std::uint8_t key) override;
    void fluxplay_engine_changed(const vq::odr::models::fluxplay_engine_model_data& engine) override;
    // A host pair whose note lies outside 0 to 127 is skipped with a warning.
    void client_keyglow_changed(const odr::pmx::keyglow::keyglow_model_data& key_lights) override;
    void note_on_state_changed(const midi_note_on_state& state) override;

    // Computes and sends the key lights while the renderer owns them.
    void led_update();

private:
    using note_set = std::bitset<128>;

    void update_key_light_owner();
    void update_held_notes(const midi_note_on_state& notes, bool refresh);
    void restore_raw_held_notes();
    void set_scale_keys(const std::array<std::int8_t, 128>& key_table, int root);
    std::uint8_t key_value(int note, const midi_mappings::midi_template_keyzone& zone, std::uint8_t zone_color) const;
    std::uint8_t host_value(int note) const;
    std::uint8_t default_color() const;

    std::uint8_t first_led_;
    std::uint8_t key_count_;
    int root_key_ = initial_root_key;
    std::shared_ptr<AbstractFirmwareController> firmware_;
    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::array<std::uint8_t, 128> host_values_{};
    bool host_values_active_ = false;
    midi_mappings::midi_template midi_template_;
    vq::symbol global_led_color_;
    bool fluxplay_active_ = false;
    bool scale_guidance_ = false;
    note_set scale_keys_;
    midi_note_on_state raw_held_notes_;
    bool raw_saved_ = false;
    midi_note_on_state held_notes_;
    note_set root_keys_;
    std::array<std::int8_t, 128> note_to_key_{};
    bool note_to_key_valid_ = false;
    // The list of one update, kept here so that building it allocates nothing.
    std::array<led_entry, max_keys> list_{};
};

}  // namespace vq::odr::renderer
