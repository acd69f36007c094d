/*
 * Holds the offset tables of the built-in scales and answers questions about a selection from
 * them. A selection carries both coordinates of a table: the variant's index is the bank and the
 * enumeration value is the scale within it. Lookups run from scale_variant_value through the range
 * check in scale_offsets to degrees_of, which reduces a table to the notes of the scale. In the
 * other direction, make_selection turns a bank number known only at run time back into the
 * matching variant alternative. The order of the banks in scale_tables therefore has to match the
 * order of the alternatives in scale_selection, and the order of rows defines the scale values.
 */
#include "engines/scales/scale_selection.hpp"

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {
namespace {

using bank_table = std::array<scale_offset_table, scales_per_bank()>;

// By bank, then by scale value.
constexpr std::array<bank_table, scale_bank_count> scale_tables{{
    {{  // main
        scale_offset_table{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // chromatic
        scale_offset_table{0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0},  // major
        scale_offset_table{0, -1, 0, 0, -1, 0, 1, 0, 0, -1, 0, -1},  // minor
        scale_offset_table{0, -1, 0, 0, -1, 0, 1, 0, 0, -1, 1, 0},  // harmonicMinor
        scale_offset_table{0, -1, 0, -1, 0, -1, 1, 0, -1, 0, -1, 1},  // pentatonicMaj
        scale_offset_table{0, -1, 1, 0, 1, 0, -1, 0, -1, 1, 0, 1},  // pentatonicMin
        scale_offset_table{0, -1, -2, 0, -1, 0, 0, 0, -1, 1, 0, 1},  // blues
        scale_offset_table{0, 1, 0, 0, -1, 2, 1, 0, 0, -1, 2, 1},  // japanese
        scale_offset_table{0, 0, -1, 1, 0, 0, 1, 0, 0, -1, 0, -1},  // freygish
        scale_offset_table{0, 1, 0, 0, -1, 1, 0, 0, 0, -1, 1, 0},  // hungarianMinor
        scale_offset_table{0, 0, -1, 1, 0, 0, 1, 0, 0, -1, 1, 0},  // arabic
        scale_offset_table{0, 0, -1, 0, 0, 1, 0, 1, 0, 1, 0, 1},  // altered
        scale_offset_table{0, -1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},  // wholeTone
        scale_offset_table{0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, -1},  // HalfWholeDiminished
        scale_offset_table{0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 1, 0},  // WholeHalfDiminished
    }},
    {{  // modes
        scale_offset_table{0, -1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0},  // ionian
        scale_offset_table{0, -1, 0, 0, -1, 0, 1, 0, 1, 0, 0, -1},  // dorian
        scale_offset_table{0, 0, -1, 0, -1, 0, 1, 0, 0, -1, 0, -1},  // phrygian
        scale_offset_table{0, -1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0},  // lydian
        scale_offset_table{0, -1, 0, 1, 0, 0, 1, 0, 1, 0, 0, -1},  // mixolydian
        scale_offset_table{0, -1, 0, 0, -1, 0, 1, 0, 0, -1, 0, -1},  // aeolian
        scale_offset_table{0, 0, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1},  // locrian
        scale_offset_table{0, 0, -1, 1, 0, 0, 1, 0, 1, 0, 1, 0},  // ionianb2
        scale_offset_table{0, -1, 0, 0, -1, 0, 0, -1, 1, 0, 0, -1},  // dorianb5
        scale_offset_table{0, 0, -1, 0, -1, 0, 1, 0, 0, -1, 1, 0},  // harmPhrygian
        scale_offset_table{0, 0, -1, 0, -1, 0, 1, 0, 1, 0, 1, 0},  // phrygianMaj
        scale_offset_table{0, -1, 0, 0, -1, 1, 0, 0, 1, 0, 1, 0},  // lydianb3
        scale_offset_table{0, -1, 0, 1, 0, 0, 0, -1, 0, -1, 0, -1},  // majLocrian
        scale_offset_table{0, -1, 0, 0, -1, 0, 0, -1, 0, -1, 0, -1},  // minLocrian
        scale_offset_table{0, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0, -1},  // supLocrian
    }},
    {{  // jazz
        scale_offset_table{0, -1, 0, 1, 0, 1, 0, 0, -1, 0, 0, -1},  // lydianb7
        scale_offset_table{0, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0, -1},  // altered
        scale_offset_table{0, 0, -1, 0, 0, 1, 0, 0, -1, 0, 0, -1},  // diminished
        scale_offset_table{0, -1, 0, 1, 0, 0, 1, 0, 0, -1, 0, -1},  // mixob13
        scale_offset_table{0, 0, -1, 1, 0, 0, 1, 0, 0, -1, 0, -1},  // mixob9b13
        scale_offset_table{0, 0, -1, 1, 0, 1, 0, 0, -1, 0, 0, -1},  // lydianb7b2
        scale_offset_table{0, -1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0},  // bebop
        scale_offset_table{0, -1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},  // wholeTn
        scale_offset_table{0, -1, 0, 0, 0, -1, 1, 0, -1, 0, -1, 1},  // bluesMa
        scale_offset_table{0, -1, 1, 0, -1, 0, 0, 0, -1, 1, 0, 1},  // bluesMi
        scale_offset_table{0, -1, 0, 0, 0, 0, 0, 0, -1, 0, 0, -1},  // bluesCmb
        scale_offset_table{0, -1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0},  // lydianSharp5
        scale_offset_table{0, -1, 0, 0, -1, 0, 1, 0, 1, 0, 1, 0},  // jazzMi
        scale_offset_table{0, -1, 0, 0, -1, 0, 0, -1, 0, -1, 0, -1},  // halfDim
        scale_offset_table{0, -1, 1, 0, 0, -1, 1, 0, 0, -1, 1, 0},  // Augmented
    }},
    {{  // world
        scale_offset_table{0, -1, 0, 0, -1, 1, 0, 0, 0, -1, 1, 0},  // hungMin
        scale_offset_table{0, -1, 1, 0, 0, 1, 0, 0, -1, 0, 0, -1},  // hungMaj
        scale_offset_table{0, 0, -1, 0, -1, 0, -1, 0, 0, -1, 1, 0},  // neapolitan
        scale_offset_table{0, 0, -1, 0, 0, 0, -1, 0, 0, -1, 0, -1},  // spanish
        scale_offset_table{0, -1, 0, 0, 0, -1, 1, 0, 0, -1, 0, -1},  // greek
        scale_offset_table{0, 0, -1, 1, 0, 0, 1, 0, 0, -1, 0, -1},  // jewish1
        scale_offset_table{0, -1, 0, 0, -1, 1, 0, 0, -1, 0, 0, -1},  // jewish2
        scale_offset_table{0, 0, -1, 0, -1, 1, 0, 0, 0, -1, 1, 0},  // indian1
        scale_offset_table{0, -1, 0, 0, -1, 1, 0, 0, -1, 0, 1, 0},  // indian2
        scale_offset_table{0, 0, 0, -1, 1, 0, 1, 0, 0, 0, -1, 1},  // indian3
        scale_offset_table{0, -1, 1, 0, 0, 0, -1, 0, -1, 1, 0, 0},  // indian4
        scale_offset_table{0, 0, -1, 1, 0, 0, 1, 0, 0, -1, 1, 0},  // mEast1
        scale_offset_table{0, 0, -1, 1, 0, 0, 0, -1, 0, -1, 1, 0},  // mEast2
        scale_offset_table{0, 0, -1, 0, -1, 0, 0, -1, 1, 0, 0, -1},  // mEast3
        scale_offset_table{0, 0, -1, 1, 0, 0, 0, -1, 1, 0, 0, -1},  // mEast4
    }},
    {{  // pentatonic
        scale_offset_table{0, -1, 0, -1, 0, -1, 1, 0, -1, 0, -1, 1},  // pentI
        scale_offset_table{0, -1, 0, -1, 1, 0, -1, 0, -1, 1, 0, -1},  // pentII
        scale_offset_table{0, -1, 1, 0, 1, 0, -1, 1, 0, -1, 0, -1},  // pentIII
        scale_offset_table{0, -1, 0, -1, 1, 0, -1, 0, -1, 0, -1, 1},  // pentIV
        scale_offset_table{0, -1, 1, 0, 1, 0, -1, 0, -1, 1, 0, -1},  // pentV
        scale_offset_table{0, 1, 0, 0, -1, 2, 1, 0, 0, -1, 2, 1},  // hirajoshi
        scale_offset_table{0, 0, -1, 2, 1, 0, 1, 0, -1, 1, 0, -1},  // insen
        scale_offset_table{0, 1, 0, -1, 1, 0, 1, 0, 0, -1, 2, 1},  // kokinJoshi
        scale_offset_table{0, 1, 0, 0, -1, 2, 1, 0, 1, 0, -1, 1},  // akebono
        scale_offset_table{0, -1, 2, 1, 0, 0, -1, 0, -1, 2, 1, 0},  // ryukuan
        scale_offset_table{0, 1, 0, 0, -1, 0, -1, -2, 1, 0, -1, 1},  // abhogi
        scale_offset_table{0, 1, 0, 1, 0, 2, 1, 0, 0, -1, 2, 1},  // bhupkali
        scale_offset_table{0, -1, 1, 0, -1, 0, -1, 1, 0, -1, 0, -1},  // hindolam
        scale_offset_table{0, 0, -1, 0, -1, 2, 1, 0, 0, -1, 2, 1},  // bhupalam
        scale_offset_table{0, -1, 2, 1, 0, 1, 0, 0, -1, 2, 1, 0},  // amritavarshini
    }},
    {{  // modern
        scale_offset_table{0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0},  // octatonic
        scale_offset_table{0, -1, 0, 1, 0, 1, 0, 0, -1, 0, 0, -1},  // acoustic
        scale_offset_table{0, -1, 1, 0, 0, -1, 1, 0, 0, -1, 1, 0},  // augmented
        scale_offset_table{0, 0, -1, 1, 0, 1, 0, 0, -1, 1, 0, 1},  // tritone
        scale_offset_table{0, -1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0},  // leadingWhTone
        scale_offset_table{0, 0, -1, 1, 0, 1, 0, 1, 0, 1, 0, 0},  // enigmatic
        scale_offset_table{0, -1, 0, 1, 0, 1, 0, -1, 1, 0, 0, -1},  // scriabin
        scale_offset_table{0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 1, 0},  // tcherepnin
        scale_offset_table{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},  // messiaenI
        scale_offset_table{0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1},  // messiaenII
        scale_offset_table{0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0},  // messiaenIII
        scale_offset_table{0, 0, 0, -1, 1, 0, 0, 0, 0, -1, 1, 0},  // messiaenIV
        scale_offset_table{0, 0, -1, 2, 1, 0, 0, 0, -1, 2, 1, 0},  // messiaenV
        scale_offset_table{0, -1, 0, -1, 0, 0, 0, -1, 0, -1, 0, 0},  // messiaenVI
        scale_offset_table{0, 0, 0, 0, -1, 0, 0, 0, 0, 0, -1, 0},  // messiaenVII
    }},
    {{  // major
        scale_offset_table{0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0},  // natural
        scale_offset_table{0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0},  // lydian
        scale_offset_table{0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, -1},  // mixolydian
        scale_offset_table{0, 1, 0, 1, 0, 0, 1, 0, 0, -1, 0, -1},  // majMin
        scale_offset_table{0, 1, 0, 1, 0, 0, 1, 0, 0, -1, 1, 0},  // harMaj
        scale_offset_table{0, 0, -1, 1, 0, 0, 1, 0, 0, -1, 1, 0},  // dblMaj
        scale_offset_table{0, 0, -1, 1, 0, 0, 1, 0, 1, 0, 1, 0},  // neapolitanMaj
        scale_offset_table{0, 1, 0, 1, 0, 0, 0, -1, 0, -1, 0, -1},  // majLocrian
        scale_offset_table{0, 1, 0, 0, 0, -1, 1, 0, 1, 0, -1, 1},  // bluesMajor
        scale_offset_table{0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 1, 0},  // bebopMajor
        scale_offset_table{0, -1, 0, -1, 0, -1, 1, 0, 1, 0, 1, 0},  // hexa1
        scale_offset_table{0, 1, 0, 1, 0, 0, -1, 0, -1, 0, -1, 1},  // hexa2
        scale_offset_table{0, 1, 0, 1, 0, -1, 1, 0, 1, 0, -1, 1},  // penta1
        scale_offset_table{0, -1, 2, 1, 0, 0, -1, 0, -1, 2, 1, 0},  // penta2
        scale_offset_table{0, -1, 2, 1, 0, -1, 1, 0, 1, 0, 1, 0},  // penta3
    }},
    {{  // minor
        scale_offset_table{0, -1, 0, 0, -1, 0, 1, 0, 0, -1, 0, -1},  // natural
        scale_offset_table{0, -1, 0, 0, -1, 0, -1, 0, 1, 0, 0, -1},  // Dorian
        scale_offset_table{0, 0, -1, 0, -1, 0, -1, 0, 0, -1, 0, -1},  // Phrygian
        scale_offset_table{0, -1, 0, 0, -1, 0, -1, 0, 1, 0, 1, 0},  // minMaj
        scale_offset_table{0, -1, 0, 0, -1, 0, -1, 0, 0, -1, 1, 0},  // harMin
        scale_offset_table{0, -1, 0, 0, -1, 1, 0, 0, 0, -1, 1, 0},  // dblMin
        scale_offset_table{0, 0, -1, 0, -1, 0, -1, 0, 0, -1, 1, 0},  // neapolitanMin
        scale_offset_table{0, -1, 0, 0, -1, 0, 0, -1, 0, -1, 0, -1},  // minLocrian
        scale_offset_table{0, -1, 1, 0, 1, 0, 0, 0, -1, 1, 0, 1},  // bluesMinor
        scale_offset_table{0, -1, 0, 0, -1, 0, -1, 0, 0, -1, 0, 0},  // bebopMinor
        scale_offset_table{0, -1, 0, 0, -1, 2, 1, 0, 0, -1, 0, -1},  // hexa1
        scale_offset_table{0, -1, 0, 0, -1, 0, -1, 0, 0, -1, -2, 1},  // hexa2
        scale_offset_table{0, 1, 0, 0, -1, 2, 1, 0, 0, -1, -2, 1},  // penta1
        scale_offset_table{0, -1, 1, 0, -1, 0, -1, 0, -1, 1, 0, -1},  // penta2
        scale_offset_table{0, -1, 1, 0, -1, 2, 1, 0, 0, -1, 0, -1},  // penta3
    }},
}};

// Builds a selection whose bank is fixed at compile time. Bank 2 with value 6 gives jazz_scale 6,
// the row marked bebop. The value is not checked here: each enumeration has std::uint32_t as its
// underlying type, so the cast is well defined for any number, and the range has to be ensured by
// the caller.
template <std::size_t Bank>
scale_selection selection_of_bank(std::uint32_t value)
{
    return scale_selection{std::in_place_index<Bank>, static_cast<std::variant_alternative_t<Bank, scale_selection>>(value)};
}

// Bridges from a run-time bank to the compile-time index that std::in_place_index needs. The index
// sequence expands to one selection_of_bank instance per bank, and their addresses form a table
// that the bank number indexes. Adding an alternative to scale_selection extends this table by
// itself, because its length follows scale_bank_count; scale_tables needs its new rows by hand.
template <std::size_t... Banks>
scale_selection make_selection(std::size_t bank, std::uint32_t value, std::index_sequence<Banks...>)
{
    constexpr std::array<scale_selection (*)(std::uint32_t), sizeof...(Banks)> makers{&selection_of_bank<Banks>...};
    // Indexing is unchecked, so bank must be below scale_bank_count. Both callers of the
    // two-argument overload see to that: default_scale_selection clamps its argument, and
    // with_scale_value passes the index of an existing variant.
    return makers[bank](value);
}

// Supplies the sequence 0 to scale_bank_count - 1, so that callers need not spell out the template
// arguments.
scale_selection make_selection(std::size_t bank, std::uint32_t value)
{
    return make_selection(bank, value, std::make_index_sequence<scale_bank_count>{});
}

}  // namespace

// The generic lambda is instantiated for each alternative, which drops the bank and keeps the
// number. The result can be 15 or more, since a selection such as main_scale{20} is a legal value;
// code that indexes with it has to check the range first, as scale_offsets does.
std::uint32_t scale_variant_value(const scale_selection& selection)
{
    return std::visit([](auto value) { return static_cast<std::uint32_t>(value); }, selection);
}

// Points into the constant tables, which live as long as the program, so the result may be kept
// and must not be freed. For example, main_scale{1} leads to bank 0, row 1, the major scale: 0, 1,
// 0, 1, 0, 0, 1, 0, 1, 0, 1, 0. There pitch class 1 moves up to 2 and pitch class 6 up to 7. An
// entry can also lead out of the octave: the blues row has +1 at pitch class 11, which reaches the
// root above.
const scale_offset_table* scale_offsets(const scale_selection& selection)
{
    const std::uint32_t value = scale_variant_value(selection);
    // The check has to come before the lookup, because operator[] of std::array does not test its
    // index. The value is unsigned, so one comparison covers the whole range, and the bank needs
    // no test because it comes from the variant itself.
    if (value >= scales_per_bank()) {
        return nullptr;
    }
    return &scale_tables[selection.index()][value];
}

// Collects the positions whose offset is 0, since a note that stays where it is belongs to the
// scale. The major row gives 0, 2, 4, 5, 7, 9, 11 and the blues row 0, 3, 5, 6, 7, 10. The sizes
// differ from scale to scale, so callers have to use the list's own size when they count in scale
// steps.
scale_degree_list degrees_of(const scale_offset_table& offsets)
{
    scale_degree_list degrees;
    for (std::size_t pitch = 0; pitch < offsets.size(); ++pitch) {
        if (offsets[pitch] == 0) {
            // This cannot overflow the fixed capacity: a table has 12 entries and the list has
            // room for 12, which the chromatic row, all zeros, fills completely.
            degrees.push_back(static_cast<std::int16_t>(pitch));
        }
    }
    return degrees;
}

// Combines the two steps above and turns the null pointer into an empty optional, so an invalid
// value stays distinct from a scale with few notes.
std::optional<scale_degree_list> scale_degrees(const scale_selection& selection)
{
    const scale_offset_table* offsets = scale_offsets(selection);
    if (offsets == nullptr) {
        return std::nullopt;
    }
    return degrees_of(*offsets);
}

scale_selection default_scale_selection(std::size_t bank)
{
    // The clamp keeps the index inside the table of makers: bank 7 selects the minor bank, and so
    // does 99. Value 0 exists in every bank, so the result always has offsets.
    return make_selection(std::min(bank, scale_bank_count - 1), 0);
}

// Only the bank of the given selection is used. Its old value does not matter, so a selection
// whose value is out of range can be brought back into range this way.
std::optional<scale_selection> with_scale_value(const scale_selection& selection, std::int64_t value)
{
    // The test runs on the 64-bit value before it is narrowed. Done afterwards, 4294967297 would
    // have become 1 and passed as a valid scale, and -1 would have become a large positive number.
    // The accepted values are 0 to 14.
    if (value < 0 || value >= static_cast<std::int64_t>(scales_per_bank())) {
        return std::nullopt;
    }
    return make_selection(selection.index(), static_cast<std::uint32_t>(value));
}

}  // namespace vq::odr::renderer
