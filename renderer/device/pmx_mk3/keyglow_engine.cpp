/*
 * Works out the colour of each key light from the MIDI template's zones, the host's colours, the
 * held notes and the Fluxplay scale. Each setter stores its input and redraws; those that can
 * change who drives the lights settle that with the firmware first, because the redraw does
 * nothing while the renderer is not in charge. Held notes are kept as key positions when easy
 * mapping is on, with the received notes saved beside them. The redraw walks keys and zones
 * together and sends a single list to the LED controller.
 */
#include "device/pmx_mk3/keyglow_engine.hpp"

#include "board/firmware/abstract_firmware_controller.hpp"
#include "board/leds/led_colors.hpp"
#include "engines/scales/key_maps.hpp"
#include "engines/scales/scale_selection.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>
#include <variant>

namespace vq::odr::renderer {
namespace {

// Added to the scale's root note, so root note 2 becomes MIDI note 62.
constexpr std::uint8_t easy_root_base = 60;

// A light value is the colour code times four plus an intensity in the low two bits: code 5 gives
// 22. Code 0 must stay 0, or a dark key would carry an intensity.
constexpr std::uint8_t bright(std::uint8_t code)
{
    return code == 0 ? 0 : static_cast<std::uint8_t>(code * 4 + 2);
}

constexpr std::uint8_t dim(std::uint8_t code)
{
    return static_cast<std::uint8_t>(code * 4);
}

// A host value at full intensity; a value without a colour goes dark.
constexpr std::uint8_t brightened(std::uint8_t value)
{
    // Clears the old intensity before setting the new one: 23 becomes 20, then 22. Values 0 to 3
    // hold no colour code.
    return value < 4 ? 0 : static_cast<std::uint8_t>((value & ~3U) + 2);
}

}  // namespace

keyglow_engine::keyglow_engine(std::shared_ptr<abstract_led_hardware_controller> leds,
                               std::shared_ptr<AbstractFirmwareController> firmware, std::uint8_t first_led,
                               std::uint8_t key_count, midi_mappings::midi_template midi_template)
    : first_led_(first_led),
      key_count_(key_count),
      firmware_(std::move(firmware)),
      leds_(std::move(leds)),
      midi_template_(std::move(midi_template))
{
    // The redraw writes up to one entry per key into list_, so a larger count is refused here.
    if (key_count_ > max_keys) {
        throw std::length_error("keyglow_engine: more keys than key lights");
    }
}

void keyglow_engine::set_global_led_color(vq::symbol color)
{
    global_led_color_ = color;
    led_update();
}

void keyglow_engine::set_midi_template(const midi_mappings::midi_template& midi_template)
{
    midi_template_ = midi_template;
    update_key_light_owner();
    led_update();
}

void keyglow_engine::set_root_key(std::uint8_t key)
{
    root_key_ = key;
    led_update();
}

void keyglow_engine::client_keyglow_changed(const odr::pmx::keyglow::keyglow_model_data& key_lights)
{
    if (const auto* pairs = std::get_if<odr::pmx::keyglow::key_lights>(&key_lights)) {
        // Each host message replaces the whole previous set: notes it does not name go dark, and
        // for a repeated note the last value wins.
        host_values_.fill(0);
        host_values_active_ = true;
        std::size_t skipped = 0;
        for (const auto& [note, value] : *pairs) {
            if (note.value() < 0) {
                ++skipped;
                continue;
            }
            host_values_[static_cast<std::size_t>(note.value())] = value.value();
        }
        if (skipped != 0) {
            spdlog::warn("keyglow_engine: {} host key light(s) with a note outside 0 to 127 skipped", skipped);
        }
    } else {
        // The old values stay in the array but are not read until a new set has overwritten them.
        host_values_active_ = false;
    }
    update_key_light_owner();
    led_update();
}

void keyglow_engine::note_on_state_changed(const midi_note_on_state& state)
{
    update_held_notes(state, true);
}

void keyglow_engine::fluxplay_engine_changed(const vq::odr::models::fluxplay_engine_model_data& engine)
{
    const auto& scale = engine.scale_model;
    if (!scale.enabled) {
        scale_guidance_ = false;
        // Without a scale, only a running arpeggiator keeps Fluxplay in charge of the lights.
        fluxplay_active_ = engine.arpeggiator_model.enabled;
        restore_raw_held_notes();
    } else {
        fluxplay_active_ = true;
        scale_guidance_ = true;
        const int root = static_cast<int>(scale.root_note) + easy_root_base;
        const scale_offset_table* offsets = scale_offsets(scale.scale);
        if (offsets == nullptr) {
            spdlog::warn("keyglow_engine: no scale {} in bank {}", scale_variant_value(scale.scale),
                         scale.scale.index());
        }
        // Used for an unknown scale, so the map builders get a default table instead of a null
        // pointer being dereferenced.
        const scale_offset_table no_scale{};
        const scale_offset_table& table = offsets != nullptr ? *offsets : no_scale;
        if (scale.mapping_mode == vq::odr::models::mapping_mode::easy) {
            const scale_degree_list degrees = degrees_of(table);
            set_scale_keys(make_easy_key_map(static_cast<std::int8_t>(root), degrees), root);
            note_to_key_ = make_easy_note_to_key_map(static_cast<std::int8_t>(root), degrees);
            note_to_key_valid_ = true;
            // No saved notes means held_notes_ still has them as received, so they are moved to
            // their keys now. No refresh is asked for, as the redraw at the end covers it.
            if (!raw_saved_) {
                const midi_note_on_state held = held_notes_;
                update_held_notes(held, false);
            }
        } else {
            set_scale_keys(make_learn_key_map(static_cast<std::int8_t>(root), table), root);
            note_to_key_valid_ = false;
            restore_raw_held_notes();
        }
    }
    update_key_light_owner();
    led_update();
}

// The table is indexed by key and gives the note that key plays, or no_note for a key outside the
// scale. Root keys are therefore a subset of scale keys.
void keyglow_engine::set_scale_keys(const std::array<std::int8_t, 128>& key_table, int root)
{
    root_keys_.reset();
    scale_keys_.reset();
    for (std::size_t key = 0; key < key_table.size(); ++key) {
        if (key_table[key] == no_note) {
            continue;
        }
        scale_keys_.set(key);
        // Matches the root in every octave, also below it: with root 60, note 48 gives -12, whose
        // remainder is 0.
        if ((key_table[key] - root) % 12 == 0) {
            root_keys_.set(key);
        }
    }
}

void keyglow_engine::restore_raw_held_notes()
{
    if (raw_saved_) {
        held_notes_ = raw_held_notes_;
        raw_saved_ = false;
    }
}

// In easy mapping a sounding note is not the key that was pressed. If the map puts note 64 on key
// 62, key 62 is marked as held, on the same channel. The notes as received are saved so that
// leaving this mode can bring them back.
void keyglow_engine::update_held_notes(const midi_note_on_state& notes, bool refresh)
{
    if (scale_guidance_ && note_to_key_valid_) {
        raw_held_notes_ = notes;
        raw_saved_ = true;
        held_notes_ = midi_note_on_state{};
        for (std::uint8_t channel = 0; channel < 16; ++channel) {
            for (std::uint8_t note = 0; note <= midi_mappings::highest_keyzone_note; ++note) {
                const std::int8_t key = note_to_key_[note];
                if (key != no_note && raw_held_notes_.is_on(channel, note)) {
                    held_notes_.set(channel, static_cast<std::uint8_t>(key), true);
                }
            }
        }
    } else {
        held_notes_ = notes;
        raw_saved_ = false;
    }
    if (refresh) {
        led_update();
    }
}

// Fluxplay always takes the lights. Otherwise the renderer takes them only when host colours exist
// and at least one zone lets them through; with no zones they stay with the firmware.
void keyglow_engine::update_key_light_owner()
{
    if (fluxplay_active_) {
        firmware_->setKeyLedsFromRenderer(true);
    } else if (!host_values_active_) {
        firmware_->setKeyLedsFromRenderer(false);
    } else {
        bool host_colors_pass = false;
        for (const auto& zone : midi_template_.keyboard_assignments) {
            host_colors_pass = host_colors_pass || zone.priority != midi_mappings::keyzone_priority::keyzone;
        }
        firmware_->setKeyLedsFromRenderer(host_colors_pass);
    }
}

// The template's colour comes before the global one, and the constant serves when neither symbol
// names a colour.
std::uint8_t keyglow_engine::default_color() const
{
    if (const auto code = led_color_code_from_symbol(midi_template_.color)) {
        return *code;
    }
    if (const auto code = led_color_code_from_symbol(global_led_color_)) {
        return *code;
    }
    return default_color_code;
}

std::uint8_t keyglow_engine::host_value(int note) const
{
    const std::uint8_t value = host_values_[static_cast<std::size_t>(note)];
    if (!fluxplay_active_) {
        return value;
    }
    const auto index = static_cast<std::size_t>(note);
    // Host colours are tied to no zone's channel, so only channel 0 counts as held here.
    if (held_notes_.is_on(0, static_cast<std::uint8_t>(note))) {
        return brightened(value);
    }
    if (!scale_guidance_) {
        return value;
    }
    // With host value 23 and guidance on, a held or root key shows 22, another scale key 20, and a
    // key outside the scale 0.
    if (root_keys_.test(index)) {
        return brightened(value);
    }
    return scale_keys_.test(index) ? static_cast<std::uint8_t>(value & ~3U) : 0;
}

// Expects the transposed note, already checked to be in range. Disabling a zone wins even over a
// held key; after that the order is held, root, scale, dark.
std::uint8_t keyglow_engine::key_value(int note, const midi_mappings::midi_template_keyzone& zone,
                                       std::uint8_t zone_color) const
{
    if (zone.disable) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(note);
    if (held_notes_.is_on(midi_mappings::played_channel(zone), static_cast<std::uint8_t>(note))) {
        return bright(zone_color);
    }
    if (!scale_guidance_) {
        return dim(zone_color);
    }
    if (root_keys_.test(index)) {
        return bright(zone_color);
    }
    return scale_keys_.test(index) ? dim(zone_color) : 0;
}

void keyglow_engine::led_update()
{
    if (!firmware_->keyLedsFromRenderer()) {
        return;
    }
    const auto& zones = midi_template_.keyboard_assignments;
    auto zone = zones.begin();
    // Finds the first zone reaching the lowest key: with root key 36 and upper keys 35 and 127,
    // the second. This relies on zones being ordered by upper key.
    while (zone != zones.end() && zone->upper_key < root_key_) {
        ++zone;
    }
    if (zone == zones.end()) {
        spdlog::error("keyglow_engine::led_update: No keyzone for root note nr {}", root_key_);
        return;
    }
    const std::uint8_t fallback = default_color();
    const auto color_of = [fallback](const midi_mappings::midi_template_keyzone& keyzone) {
        return led_color_code_from_symbol(keyzone.color).value_or(fallback);
    };
    std::uint8_t zone_color = color_of(*zone);
    std::size_t count = 0;
    const auto append = [this, &count](std::size_t key, std::uint8_t value) {
        list_[count++] = led_entry{static_cast<std::uint8_t>(first_led_ + key), value};
    };
    for (std::size_t key = 0; key < key_count_; ++key) {
        // With root key 36, key 3 is note 39. A high root key can push the last keys past the top
        // note, and those go dark.
        const int note = root_key_ + static_cast<int>(key);
        if (note > midi_mappings::highest_keyzone_note) {
            append(key, 0);
            continue;
        }
        // One step is enough, since notes rise by one per key and upper keys are expected to rise
        // from zone to zone.
        if (zone != zones.end() && zone->upper_key < note) {
            ++zone;
            if (zone != zones.end()) {
                zone_color = color_of(*zone);
            }
        }
        if (zone == zones.end()) {
            append(key, 0);
            continue;
        }
        // Host colours are looked up by the untransposed note, so this comes before the zone's
        // transposition.
        if (host_values_active_ && zone->priority != midi_mappings::keyzone_priority::keyzone) {
            append(key, host_value(note));
            continue;
        }
        const int transposed = note + zone->semitones_transpose;
        if (transposed < 0 || transposed > midi_mappings::highest_keyzone_note) {
            continue;
        }
        append(key, key_value(transposed, *zone, zone_color));
    }
    // Only the entries filled in this pass are sent; the rest of list_ may be left from an earlier
    // one.
    leds_->set_leds(std::span<const led_entry>(list_.data(), count));
}

}  // namespace vq::odr::renderer
