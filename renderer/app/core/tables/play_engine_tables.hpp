#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>

// The musical content of the play engines, constant for the life of the
// process: the sixteen chord sets of the chord-set engine, the fifteen chord
// types of the chromatic harmonizer, the seven voicings of the diatonic
// harmonizer and the arpeggiator's eight sequences as 16-step and 12-step
// patterns. Offsets are in semitones relative to the played key.
namespace vq::odr::renderer {

// A list of at most `Capacity` elements; more raise std::length_error.
template <class Element, std::size_t Capacity>
class bounded_list {
public:
    constexpr bounded_list() = default;
    constexpr bounded_list(std::initializer_list<Element> elements)
    {
        if (elements.size() > Capacity) {
            throw std::length_error("bounded_list: more elements than its capacity");
        }
        for (const Element& element : elements) {
            elements_[count_++] = element;
        }
    }

    static constexpr std::size_t capacity() { return Capacity; }
    constexpr std::size_t size() const { return count_; }
    constexpr const Element& operator[](std::size_t index) const { return elements_[index]; }
    constexpr const Element* begin() const { return elements_.data(); }
    constexpr const Element* end() const { return elements_.data() + count_; }

private:
    std::array<Element, Capacity> elements_{};
    std::size_t count_ = 0;
};

using note_list = bounded_list<std::int16_t, 5>;

// Scale degrees above the played note's degree, and octaves.
struct voicing_element {
    std::int8_t degree = 0;
    std::int8_t octave = 0;
};
using voicing_list = bounded_list<voicing_element, 4>;

inline constexpr std::size_t keys_per_octave = 12;

// For each key of the octave (0 is its first key): the chord and its bass.
struct chord_set {
    std::array<note_list, keys_per_octave> chords;
    std::array<std::int16_t, keys_per_octave> bass;
};

using step_pattern_16 = std::bitset<16>;
using step_pattern_12 = std::bitset<12>;

// By chord-set value: major_1 to major_8, then minor_1 to minor_8.
extern const std::array<chord_set, 16> chord_sets;
// By chord type: octave, perfect_4, perfect_5, major, minor, suspended_4,
// major_7, minor_7, dominant_7, dominant_9, minor_7_b5, diminished,
// augmented, quartal, trichord.
extern const std::array<note_list, 15> chord_types;
// By voicing: octave, root_3rd, root_5th, root_3rd_5th, root_4th_5th,
// root_3rd_5th_7th, root_4th_7th.
extern const std::array<voicing_list, 7> voicings;
// By sequence: the 16-step patterns serve straight and dotted rates, the
// 12-step patterns triplet rates.
extern const std::array<step_pattern_16, 8> step_patterns_16;
extern const std::array<step_pattern_12, 8> step_patterns_12;

}  // namespace vq::odr::renderer
