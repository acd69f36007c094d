#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/scales/scale_selection.hpp"

#include <array>
#include <cstdint>

// Key layouts of a scale: which note each of the 128 keys plays. Pure
// functions, shared by the scale engines, the key glow and the view models.
// The root note is 60 to 71.
namespace vq::odr::renderer {

inline constexpr std::int8_t no_note = -1;

// Indexed by key: the note it plays, or no_note. Indexed by note, the same
// form maps notes to keys.
using key_map = std::array<std::int8_t, 128>;

key_map make_identity_key_map();

// Keys off the scale move by their pitch class's offset; no note past 0..127.
key_map make_mapped_key_map(std::int8_t root_note, const scale_offset_table& offsets);

// Keys off the scale play nothing.
key_map make_learn_key_map(std::int8_t root_note, const scale_offset_table& offsets);

// Middle C plays the root and each white key the next scale degree, upwards
// and downwards; black keys play nothing.
key_map make_easy_key_map(std::int8_t root_note, const scale_degree_list& degrees);

// Note to key; where several keys play a note, the highest wins.
key_map invert_key_map(const key_map& keys);

key_map make_easy_note_to_key_map(std::int8_t root_note, const scale_degree_list& degrees);

// The layout of a mapping mode: guide the identity, mapped, easy, and learn
// for learn or any other value.
key_map make_key_map(models::mapping_mode mode, std::int8_t root_note, const scale_offset_table& offsets);

}  // namespace vq::odr::renderer
