/*
 * Translates each key through a map that apply_settings builds in advance, so a note-on costs one
 * table lookup. A mapped note is played with the packet's own channel and its velocity widened to
 * 16 bits.
 */
#include "engines/scales/simple_scale_engine.hpp"

#include "engines/scales/scale_packet_text.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {

void simple_scale_engine::apply_settings(const simple_scale_engine_settings& settings)
{
    keyMap_ = make_key_map(settings.mapping_mode, settings.root_note, settings.offsets);
}

void simple_scale_engine::handle_note_on(const midi::universal_packet& packet, std::int8_t key)
{
    const std::int8_t note = keyMap_[static_cast<std::size_t>(key)];
    // A key the map gives no note stays silent and leaves only a debug line.
    if (note == no_note) {
        spdlog::debug("simple_scale_engine: handle_note_on could not remap note at key: {}, packet: {}", key,
                      scale_packet_text{packet});
        return;
    }
    scale_packet::notes notes;
    notes.push_back(note);
    play_notes(notes, scale_packet::channel(packet), scale_packet::note_on_velocity(packet), key);
}

}  // namespace vq::odr::renderer
