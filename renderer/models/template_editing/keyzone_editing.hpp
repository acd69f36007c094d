#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

// Editing the key zones of a MIDI template, lowest zone first. Zone i covers
// the keys from its lowest key (0 for zone 0, else the previous zone's
// upper_key + 1) to its own upper_key. The edits keep the zones contiguous
// and give every zone at least one key; the last zone's upper key is never
// moved. A zone list from the host may break that order: the edits then stay
// inside the list and inside key bytes, though the result follows no rule.
namespace vq::odr::midi_mappings {

using keyzones = decltype(midi_template::keyboard_assignments);

// 0 for zone 0 and for an index past the zones; computed in 8 bits.
std::uint8_t keyzone_lowest_key(const keyzones& zones, std::size_t index);

// Moves the lowest key of zone `index` (not the first) by moving the previous
// zone's upper key; both zones keep at least one key.
void keyzone_set_lower_key(keyzones& zones, std::size_t index, std::uint8_t key);

// Moves the upper key of zone `index` (not the last) between its own lowest
// key and the key below the next zone's upper key.
void keyzone_set_upper_key(keyzones& zones, std::size_t index, std::uint8_t key);

// Removes zone `index`; the previous zone takes its keys. Returns the zone to
// select next: the previous zone, zone 0 after removing the first, or none
// when no zone is left or `index` names none.
std::optional<std::size_t> keyzone_remove(keyzones& zones, std::size_t index);

// Splits zone `index` (clamped to the last zone) and returns the new zone's
// position, or none when there is no key to give it. A zone of two or more
// keys is halved; a one-key zone takes a key from the nearest larger zone
// above it or, failing that, below it, shifting the one-key zones between.
// Only the keys the zone plays count (played_key); an upper key above them
// stays with the upper part.
// The new zone copies the split zone's settings with a colour no other zone
// uses, counted from the zone's colour or from `color_hint` (a colour code).
// A template without zones gets one zone over the whole keyboard.
// Throws std::length_error, changing nothing, when all 16 zones are in use.
std::optional<std::size_t> keyzone_split(keyzones& zones, std::size_t index, std::uint8_t color_hint);

// The LED colour code for a new zone: the first of 16 palette colours, going
// round from palette index `start` + 4, that no zone shows; when all are
// shown, the first of them.
std::uint8_t keyzone_next_free_color(const keyzones& zones, std::uint8_t start);

}  // namespace vq::odr::midi_mappings
