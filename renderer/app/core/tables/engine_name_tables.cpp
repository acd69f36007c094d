/*
 * Holds the display names of the arpeggiator, scale and chord settings as lists in index order,
 * with functions that turn a setting's value into its place in the matching list. A list and its
 * index function form a pair: the function's offset follows from the list's first entry, so
 * changing one calls for changing the other. The index functions only do arithmetic and leave
 * range checks to the caller; scaleNames alone checks its argument. The lists are built once
 * during static initialization and stay constant afterwards.
 */
#include "app/core/tables/engine_name_tables.hpp"

#include <array>
#include <stdexcept>

namespace vq::odr::renderer {

// Both ends are included, and zero reads "Off" wherever it falls: -1 to 1 gives "-1", "Off", "1".
// A first above last gives an empty list.
QStringList numberedNames(int first, int last)
{
    QStringList names;
    for (int value = first; value <= last; ++value) {
        names.append(value == 0 ? QStringLiteral("Off") : QString::number(value));
    }
    return names;
}

// Ordered from the longest step to the shortest, which is why the dotted and triplet forms
// interleave with the plain ones: 1/2 D lasts three quarter notes, 1/1 T two and two thirds, 1/2
// two.
const QStringList arp_rate_names{
    QStringLiteral("1/1"),    QStringLiteral("1/2 D"),  QStringLiteral("1/1 T"),   QStringLiteral("1/2"),
    QStringLiteral("1/4 D"),  QStringLiteral("1/2 T"),  QStringLiteral("1/4"),     QStringLiteral("1/8 D"),
    QStringLiteral("1/4 T"),  QStringLiteral("1/8"),    QStringLiteral("1/16 D"),  QStringLiteral("1/8 T"),
    QStringLiteral("1/16"),   QStringLiteral("1/32 D"), QStringLiteral("1/16 T"),  QStringLiteral("1/32"),
    QStringLiteral("1/64 D"), QStringLiteral("1/32 T"), QStringLiteral("1/64"),    QStringLiteral("1/128 D"),
    QStringLiteral("1/64 T"), QStringLiteral("1/128"),
};
const QStringList arp_type_names{QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Up-Down"),
                                 QStringLiteral("Played"), QStringLiteral("Chord")};
// Nine entries: "Off" at index 0, then "1" to "8" at the index equal to their number.
const QStringList arp_sequence_names = numberedNames(0, 8);
// Starts at 1, so there is no "Off" entry and each name sits one below its number.
const QStringList arp_octave_names = numberedNames(1, 8);
const QStringList arp_retrigger_names = numberedNames(0, 16);
const QStringList arp_repeat_names = numberedNames(1, 8);
// Seventeen entries with "Off" in the middle, at index 8.
const QStringList arp_offset_names = numberedNames(-8, 8);
const QStringList arp_inversion_names = numberedNames(0, 8);

// An empty optional selects "Off" at index 0. Sequences count from zero while their names count
// from one, so sequence 0 gives index 1, shown as "1", and sequence 7 gives index 8, shown as "8".
int arpSequenceNameIndex(std::optional<int> sequence)
{
    return sequence ? *sequence + 1 : 0;
}

// Expects 1 to 8, giving 0 to 7; a value of 0 would give -1, which is no valid index.
int arpOctaveNameIndex(int octaves)
{
    return octaves - 1;
}

int arpRepeatNameIndex(int repeat)
{
    return repeat - 1;
}

// Shifts -8 to index 0, 0 to index 8 ("Off") and 8 to index 16, matching the list's start at -8.
int arpOffsetNameIndex(int offset)
{
    return offset + 8;
}

const QStringList root_note_names{QStringLiteral("C"),  QStringLiteral("C#"), QStringLiteral("D"),
                                  QStringLiteral("Eb"), QStringLiteral("E"),  QStringLiteral("F"),
                                  QStringLiteral("F#"), QStringLiteral("G"),  QStringLiteral("Ab"),
                                  QStringLiteral("A"),  QStringLiteral("Bb"), QStringLiteral("B")};
// The order is shared with scale_names below: the bank at an index here names the scale list at
// the same index there.
const QStringList scale_bank_names{QStringLiteral("Main"),       QStringLiteral("Modes"),  QStringLiteral("Jazz"),
                                   QStringLiteral("World"),      QStringLiteral("Pentatonic"),
                                   QStringLiteral("Modern"),     QStringLiteral("Major"),  QStringLiteral("Minor")};
const QStringList key_mode_names{QStringLiteral("Guide"), QStringLiteral("Mapped"), QStringLiteral("Easy"),
                                 QStringLiteral("Learn")};
// Nineteen entries: "Auto", the positions -8 to 8, and "Auto" again, so the automatic setting can
// be shown at either end.
const QStringList scale_position_names = [] {
    QStringList names = numberedNames(-8, 8);
    // Replaces the "Off" that numberedNames wrote for zero. This has to come before the prepend,
    // which moves that entry from index 8 to 9.
    names[8] = QStringLiteral("Root");
    names.prepend(QStringLiteral("Auto"));
    names.append(QStringLiteral("Auto"));
    return names;
}();
const QStringList chord_type_names{
    QStringLiteral("Octave"),     QStringLiteral("Perfect 4"),  QStringLiteral("Perfect 5"),
    QStringLiteral("Major"),      QStringLiteral("Minor"),      QStringLiteral("Suspended 4"),
    QStringLiteral("Major 7"),    QStringLiteral("Minor 7"),    QStringLiteral("Dominant 7"),
    QStringLiteral("Dominant 9"), QStringLiteral("Minor 7 ♭5"), QStringLiteral("Diminished 7"),
    QStringLiteral("Augmented"),  QStringLiteral("Quartal"),    QStringLiteral("Trichord")};
const QStringList voicing_names{QStringLiteral("Octave"), QStringLiteral("1-3"),     QStringLiteral("1-5"),
                                QStringLiteral("1-3-5"),  QStringLiteral("1-4-5"),   QStringLiteral("1-3-5-7"),
                                QStringLiteral("1-4-7")};
// Sixteen names, the major sets at 0 to 7 and the minor ones at 8 to 15; "Minor 3" is at 8 + 2 =
// 10.
const QStringList chord_set_names = [] {
    QStringList names;
    for (const char* mode : {"Major", "Minor"}) {
        for (int set = 1; set <= 8; ++set) {
            names.append(QStringLiteral("%1 %2").arg(QLatin1String(mode)).arg(set));
        }
    }
    return names;
}();

namespace {

// One list per bank, fifteen scales each. A scale is identified by bank and position together,
// since names such as "Altered" and "Blues Minor" occur in more than one bank.
const std::array<QStringList, 8> scale_names{{
    {QStringLiteral("Chromatic"), QStringLiteral("Major"), QStringLiteral("Minor"), QStringLiteral("Harmonic Minor"),
     QStringLiteral("Major Pentatonic"), QStringLiteral("Minor Pentatonic"), QStringLiteral("Blues"),
     QStringLiteral("Japanese"), QStringLiteral("Freygish"), QStringLiteral("Hungarian Minor"),
     QStringLiteral("Arabic"), QStringLiteral("Altered"), QStringLiteral("Whole-Tone"),
     QStringLiteral("Half-Whole Diminished"), QStringLiteral("Whole-Half Diminished")},
    {QStringLiteral("Ionian"), QStringLiteral("Dorian"), QStringLiteral("Phrygian"), QStringLiteral("Lydian"),
     QStringLiteral("Mixolydian"), QStringLiteral("Aeolian"), QStringLiteral("Locrian"), QStringLiteral("Ionian ♭2"),
     QStringLiteral("Dorian ♭5"), QStringLiteral("Harm Phrygian"), QStringLiteral("Phrygian Major"),
     QStringLiteral("Lydian ♭3"), QStringLiteral("Major Locrian"), QStringLiteral("Minor Locrian"),
     QStringLiteral("Super Locrian")},
    {QStringLiteral("Lydian ♭7"), QStringLiteral("Altered"), QStringLiteral("Diminished"), QStringLiteral("Mixo ♭13"),
     QStringLiteral("Mixo ♭9♭13"), QStringLiteral("Lydian ♭7♭2"), QStringLiteral("Bebop"), QStringLiteral("Whole Tone"),
     QStringLiteral("Blues Major"), QStringLiteral("Blues Minor"), QStringLiteral("Blues Combined"),
     QStringLiteral("Lydian ♯5"), QStringLiteral("Jazz Minor"), QStringLiteral("Half Diminished"),
     QStringLiteral("Augmented")},
    {QStringLiteral("Hungarian Minor"), QStringLiteral("Hungarian Major"), QStringLiteral("Neapolitan"),
     QStringLiteral("Spanish"), QStringLiteral("Greek"), QStringLiteral("Jewish 1"), QStringLiteral("Jewish 2"),
     QStringLiteral("Indian 1"), QStringLiteral("Indian 2"), QStringLiteral("Indian 3"), QStringLiteral("Indian 4"),
     QStringLiteral("Mid East 1"), QStringLiteral("Mid East 2"), QStringLiteral("Mid East 3"),
     QStringLiteral("Mid East 4")},
    {QStringLiteral("Penta I"), QStringLiteral("Penta II"), QStringLiteral("Penta III"), QStringLiteral("Penta IV"),
     QStringLiteral("Penta V"), QStringLiteral("Hirajoshi"), QStringLiteral("Insen"), QStringLiteral("Kokin Joshi"),
     QStringLiteral("Akebono"), QStringLiteral("Ryukyuan"), QStringLiteral("Abhogi"), QStringLiteral("Bhupkali"),
     QStringLiteral("Hindolam"), QStringLiteral("Bhupalam"), QStringLiteral("Amritavarshini")},
    {QStringLiteral("Octatonic"), QStringLiteral("Acoustic"), QStringLiteral("Augmented"), QStringLiteral("Tritone"),
     QStringLiteral("Leading Whole Tone"), QStringLiteral("Enigmatic"), QStringLiteral("Scriabin"),
     QStringLiteral("Tcherepnin"), QStringLiteral("Messiaen I"), QStringLiteral("Messiaen II"),
     QStringLiteral("Messiaen III"), QStringLiteral("Messiaen IV"), QStringLiteral("Messiaen V"),
     QStringLiteral("Messiaen VI"), QStringLiteral("Messiaen VII")},
    {QStringLiteral("Natural"), QStringLiteral("Lydian"), QStringLiteral("Mixolydian"), QStringLiteral("Major Minor"),
     QStringLiteral("Harmonic Major"), QStringLiteral("Dbl Har Maj"), QStringLiteral("Neapolitan Major"),
     QStringLiteral("Major Locrian"), QStringLiteral("Blues Major"), QStringLiteral("Bebop Major"),
     QStringLiteral("Hexa 1"), QStringLiteral("Hexa 2"), QStringLiteral("Penta 1"), QStringLiteral("Penta 2"),
     QStringLiteral("Penta 3")},
    {QStringLiteral("Natural"), QStringLiteral("Dorian"), QStringLiteral("Phrygian"), QStringLiteral("Minor Major"),
     QStringLiteral("Harmonic Minor"), QStringLiteral("Dbl Har Minor"), QStringLiteral("Neapolitan Minor"),
     QStringLiteral("Minor Locrian"), QStringLiteral("Blues Minor"), QStringLiteral("Bebop Minor"),
     QStringLiteral("Hexa 1"), QStringLiteral("Hexa 2"), QStringLiteral("Penta 1"), QStringLiteral("Penta 2"),
     QStringLiteral("Penta 3")},
}};

}  // namespace

// The reference stays valid for the rest of the program. A bank outside 0 to 7 throws
// std::out_of_range, also a negative one, because the cast turns it into a huge unsigned value.
const QStringList& scaleNames(int bank)
{
    return scale_names.at(static_cast<std::size_t>(bank));
}

// When automatic, only the sign of the position counts: negative picks the "Auto" at index 0, zero
// or positive the one at index 18.
int scalePositionNameIndex(int position, bool automatic)
{
    if (automatic) {
        return position < 0 ? 0 : static_cast<int>(scale_position_names.size()) - 1;
    }
    // Eight to bring -8 up to zero, plus one for the leading "Auto": -8 gives 1, 0 gives 9
    // ("Root") and 8 gives 17.
    return position + 9;
}

}  // namespace vq::odr::renderer
