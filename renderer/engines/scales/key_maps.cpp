/*
 * Builds 128-entry tables that give each key its note, one builder per layout, with make_key_map
 * choosing among them. Two layouts go by a key's pitch class above the root and read the offset
 * table; the easy layout walks the white keys outwards from middle C instead. Apart from the
 * identity, builders start from a table full of no_note and write just the entries that play.
 */
#include "engines/scales/key_maps.hpp"

namespace vq::odr::renderer {
namespace {

constexpr int middle_c = 60;
constexpr int highest_note = 127;

int pitch_class(int key, int root_note)
{
    // The remainder is negative for keys below the root: key 59 with root 60 gives -1, which
    // becomes 11.
    const int remainder = (key - root_note) % 12;
    return remainder < 0 ? remainder + 12 : remainder;
}

bool is_white_key(int key)
{
    constexpr std::array<bool, 12> white{true, false, true, false, true, true, false, true, false, true, false, true};
    return white[static_cast<std::size_t>(key % 12)];
}

key_map empty_key_map()
{
    key_map keys;
    // The array starts uninitialized, and 0 would be a real note, so silence has to be written
    // explicitly.
    keys.fill(no_note);
    return keys;
}

}  // namespace

key_map make_identity_key_map()
{
    key_map keys;
    for (int key = 0; key <= highest_note; ++key) {
        keys[static_cast<std::size_t>(key)] = static_cast<std::int8_t>(key);
    }
    return keys;
}

key_map make_mapped_key_map(std::int8_t root_note, const scale_offset_table& offsets)
{
    key_map keys = empty_key_map();
    for (int key = 0; key <= highest_note; ++key) {
        const int note = key + offsets[static_cast<std::size_t>(pitch_class(key, root_note))];
        if (note >= 0 && note <= highest_note) {
            keys[static_cast<std::size_t>(key)] = static_cast<std::int8_t>(note);
        }
    }
    return keys;
}

key_map make_learn_key_map(std::int8_t root_note, const scale_offset_table& offsets)
{
    key_map keys = empty_key_map();
    for (int key = 0; key <= highest_note; ++key) {
        // Offset 0 marks a pitch class that lies on the scale.
        if (offsets[static_cast<std::size_t>(pitch_class(key, root_note))] == 0) {
            keys[static_cast<std::size_t>(key)] = static_cast<std::int8_t>(key);
        }
    }
    return keys;
}

key_map make_easy_key_map(std::int8_t root_note, const scale_degree_list& degrees)
{
    key_map keys = empty_key_map();
    const int count = static_cast<int>(degrees.size());
    if (count == 0) {
        return keys;
    }
    // Middle C takes the root itself, so the upward walk goes on from the second degree. With
    // degrees 0 2 4 7 9 and root 60, keys 62, 64, 65 and 67 play 62, 64, 67 and 69, and key 69
    // starts the next octave at 72.
    keys[middle_c] = root_note;

    int degree = count == 1 ? 0 : 1;
    int base = root_note;
    for (int key = middle_c + 1; key <= highest_note; ++key) {
        if (!is_white_key(key)) {
            continue;
        }
        const int note = base + degrees[static_cast<std::size_t>(degree)];
        if (note <= highest_note) {
            keys[static_cast<std::size_t>(key)] = static_cast<std::int8_t>(note);
        }
        if (degree == count - 1) {
            base += 12;
            if (base > highest_note) {
                break;
            }
        }
        degree = (degree + 1) % count;
    }

    // Downwards the walk starts at the last degree, an octave lower: in the same example key 59
    // plays 48 + 9 = 57.
    degree = count - 1;
    base = root_note - 12;
    for (int key = middle_c - 1; key >= 0; --key) {
        if (!is_white_key(key)) {
            continue;
        }
        const int note = base + degrees[static_cast<std::size_t>(degree)];
        if (note >= 0 && note <= highest_note) {
            keys[static_cast<std::size_t>(key)] = static_cast<std::int8_t>(note);
        }
        if (degree == 0) {
            // Tested before the step down, because a base just below 0 can still reach playable
            // notes through its higher degrees: base -1 with degree 11 plays 10. One octave
            // further down nothing is left.
            if (base < 0) {
                break;
            }
            base -= 12;
        }
        degree = degree == 0 ? count - 1 : degree - 1;
    }
    return keys;
}

key_map invert_key_map(const key_map& keys)
{
    key_map notes = empty_key_map();
    for (int key = 0; key <= highest_note; ++key) {
        const std::int8_t note = keys[static_cast<std::size_t>(key)];
        if (note != no_note) {
            // Keys run upwards, so a later key overwrites an earlier one. If offset -1 makes key
            // 61 play 60 like key 60, note 60 leads back to key 61.
            notes[static_cast<std::size_t>(note)] = static_cast<std::int8_t>(key);
        }
    }
    return notes;
}

key_map make_easy_note_to_key_map(std::int8_t root_note, const scale_degree_list& degrees)
{
    return invert_key_map(make_easy_key_map(root_note, degrees));
}

key_map make_key_map(models::mapping_mode mode, std::int8_t root_note, const scale_offset_table& offsets)
{
    switch (mode) {
    case models::mapping_mode::guide:
        return make_identity_key_map();
    case models::mapping_mode::mapped:
        return make_mapped_key_map(root_note, offsets);
    case models::mapping_mode::easy:
        return make_easy_key_map(root_note, degrees_of(offsets));
    case models::mapping_mode::learn:
        // Leaves the switch for the shared return, which also gives values outside the enum a
        // usable map.
        break;
    }
    return make_learn_key_map(root_note, offsets);
}

}  // namespace vq::odr::renderer
