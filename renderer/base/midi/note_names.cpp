/*
 * Builds two tables of note names at compile time, a short one for display and a spoken one, and
 * hands out views into them. Both are filled note by note from the same pitch and octave tables
 * and differ only in how sharps and spaces are written. Lookups therefore allocate nothing.
 */
#include "base/midi/note_names.hpp"

#include <cstddef>

namespace vq::midi_support {
namespace {

constexpr std::array<std::string_view, 12> pitch_letters{"C", "C", "D", "D", "E", "F",
                                                         "F", "G", "G", "A", "A", "B"};
constexpr std::array<bool, 12> is_sharp{false, true, false, true, false, false,
                                        true, false, true, false, true, false};

// Texts of all 128 notes, built at compile time.
class name_table {
public:
    // The longest text has 10 characters. append does not test this limit itself, but an overrun
    // during constant evaluation stops the build.
    static constexpr std::size_t longest = 12;  // "C-Sharp -2"

    constexpr void append(std::size_t note, std::string_view part)
    {
        for (const char c : part)
            text_[note][length_[note]++] = c;
    }
    constexpr void append_octave(std::size_t note, int octave)
    {
        // Writes a single digit after the sign, which suffices for octaves -2 to 8.
        if (octave < 0) {
            append(note, "-");
            octave = -octave;
        }
        const char digit[] = {static_cast<char>('0' + octave), '\0'};
        append(note, std::string_view(digit, 1));
    }
    constexpr std::string_view operator[](std::size_t note) const
    {
        // The view points into this table, so the table must outlive it. The length is stored
        // separately because the texts are not treated as zero-terminated.
        return std::string_view(text_[note].data(), length_[note]);
    }

private:
    std::array<std::array<char, longest>, 128> text_{};
    std::array<std::size_t, 128> length_{};
};

// The cast comes before the subtraction, since an unsigned 0 - 2 would wrap. Note 60 gives 5 - 2 =
// 3.
constexpr int octave_of(std::size_t note) { return static_cast<int>(note / 12) - 2; }

constexpr name_table make_short_names()
{
    name_table table;
    for (std::size_t note = 0; note < 128; ++note) {
        table.append(note, pitch_letters[note % 12]);
        if (is_sharp[note % 12])
            table.append(note, "#");
        table.append_octave(note, octave_of(note));
    }
    return table;
}

constexpr name_table make_spoken_names()
{
    name_table table;
    for (std::size_t note = 0; note < 128; ++note) {
        table.append(note, pitch_letters[note % 12]);
        // A sharp brings its own space. A natural gets one only before a negative octave, so that
        // the minus sign stands apart from the letter: "A -2", but "C0".
        if (is_sharp[note % 12])
            table.append(note, "-Sharp ");
        else if (octave_of(note) < 0)
            table.append(note, " ");
        table.append_octave(note, octave_of(note));
    }
    return table;
}

constexpr name_table short_names = make_short_names();
constexpr name_table spoken_names = make_spoken_names();

// Pass only a table with static storage: the returned views refer to its characters, not to
// copies.
constexpr std::array<std::string_view, 128> make_views(const name_table& table)
{
    std::array<std::string_view, 128> views;
    for (std::size_t note = 0; note < 128; ++note)
        views[note] = table[note];
    return views;
}

constexpr std::array<std::string_view, 128> spoken_name_views = make_views(spoken_names);

static_assert(short_names[0] == "C-2" && short_names[60] == "C3" && short_names[127] == "G8");
static_assert(spoken_names[1] == "C-Sharp -2" && spoken_names[24] == "C0" && spoken_names[9] == "A -2");

}  // namespace

std::string_view note_name(std::uint8_t note) noexcept
{
    // The table ends at 127, so a number with bit 7 set must not reach the lookup.
    if (note & 0x80)
        return {};
    return short_names[note];
}

const std::array<std::string_view, 128>& accessible_note_names() noexcept
{
    return spoken_name_views;
}

}  // namespace vq::midi_support
