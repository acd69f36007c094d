/*
 * Owns the engines and passes packets to the one that the last settings selected. The variant
 * index of the settings doubles as the engine number, so the order of alternatives, the switch in
 * handle_packet and selected_engine have to agree. The engines work on the same channel blocks,
 * which is why the selected one can release a key that another engine played.
 */
#include "engines/scales/scale_engine_set.hpp"

#include <type_traits>
#include <variant>

namespace vq::odr::renderer {

// chords_ is declared after the engines and is not yet constructed when they take a reference to
// it. Their constructors may store that reference but must not read through it.
scale_engine_set::scale_engine_set(std::shared_ptr<vq::midi_support::abstract_midi_sender> output)
    : simple_(output, channels_),
      diatonic_(output, channels_, chords_),
      chromatic_(output, channels_, chords_),
      chordset_(output, channels_, chords_)
{
}

void scale_engine_set::apply_settings(const scale_engine_settings& settings)
{
    std::visit(
        [this](const auto& engine_settings) {
            using settings_type = std::decay_t<decltype(engine_settings)>;
            // Just the engine that matches the record is updated; the others keep their earlier
            // settings.
            if constexpr (std::is_same_v<settings_type, simple_scale_engine_settings>) {
                simple_.apply_settings(engine_settings);
            } else if constexpr (std::is_same_v<settings_type, chromatic_harmonizer_settings>) {
                chromatic_.apply_settings(engine_settings);
            } else if constexpr (std::is_same_v<settings_type, diatonic_harmonizer_settings>) {
                diatonic_.apply_settings(engine_settings);
            } else {
                chordset_.apply_settings(engine_settings);
            }
        },
        settings.engine);
    const auto selected = static_cast<std::uint32_t>(settings.engine.index());
    // Compares with the previous selection, so selected_ must not be overwritten before this test.
    // Going from 0 to 2 while active empties the anchors; going from 1 to 2 keeps them.
    if (settings.enabled && (!active_ || (selected_ == 0 && selected != 0))) {
        active_ = true;
        chords_.clear_anchors();
    } else {
        active_ = settings.enabled;
    }
    selected_ = selected;
}

void scale_engine_set::set_output_group(std::uint8_t group)
{
    outputGroup_ = group;
    // Passed to every engine, so a later change of selection keeps the group.
    simple_.set_output_group(group);
    diatonic_.set_output_group(group);
    chromatic_.set_output_group(group);
    chordset_.set_output_group(group);
}

bool scale_engine_set::holds_key_of(const midi::universal_packet& packet) const
{
    if (!scale_packet::is_channel_voice(packet)) {
        return false;
    }
    const std::uint8_t kind = scale_packet::kind(packet);
    // A true note-on never counts as belonging to a held key, so a set that is off starts no new
    // chords.
    if (kind != scale_packet::note_off && kind != scale_packet::poly_pressure &&
        !scale_packet::is_midi1_release(packet)) {
        return false;
    }
    return holds_key(scale_packet::channel(packet), static_cast<std::uint8_t>(scale_packet::key(packet)));
}

bool scale_engine_set::holds_key(std::uint8_t channel, std::uint8_t key) const
{
    // The masks keep both indices inside their arrays: channel 17 reads channel 1.
    return !channels_[channel & 0x0F].keys[key & 0x7F].empty();
}

void scale_engine_set::handle_packet(const midi::universal_packet& packet)
{
    // Keys held when the set was turned off still get their releases through here; without that
    // their notes would go on sounding.
    if (!active_ && !holds_key_of(packet)) {
        return;
    }
    switch (selected_) {
    case 0:
        simple_.handle_packet(packet);
        break;
    case 1:
        chromatic_.handle_packet(packet);
        break;
    case 2:
        diatonic_.handle_packet(packet);
        break;
    case 3:
        chordset_.handle_packet(packet);
        break;
    default:
        break;
    }
}

}  // namespace vq::odr::renderer
