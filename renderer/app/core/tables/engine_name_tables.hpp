#pragma once

#include <QStringList>

#include <optional>

// The display names of the play engines' settings under the parameter knobs:
// constant lists, built before main. The entry at index i names the value i
// unless an index function below says otherwise.
namespace vq::odr::renderer {

// For every integer from `first` to `last`: the integer, or "Off" for 0.
QStringList numberedNames(int first, int last);

// Arpeggiator.
extern const QStringList arp_rate_names;       // 22, longest to shortest; also the shortcut buttons
extern const QStringList arp_type_names;       // 5
extern const QStringList arp_sequence_names;   // "Off", "1" to "8"
extern const QStringList arp_octave_names;     // "1" to "8"
extern const QStringList arp_retrigger_names;  // "Off", "1" to "16"
extern const QStringList arp_repeat_names;     // "1" to "8"
extern const QStringList arp_offset_names;     // "-8" to "-1", "Off", "1" to "8"
extern const QStringList arp_inversion_names;  // "Off", "1" to "8"

int arpSequenceNameIndex(std::optional<int> sequence);
int arpOctaveNameIndex(int octaves);
int arpRepeatNameIndex(int repeat);
int arpOffsetNameIndex(int offset);

// Scale engines.
extern const QStringList root_note_names;       // 12, from C
extern const QStringList scale_bank_names;      // 8
extern const QStringList key_mode_names;        // 4
extern const QStringList scale_position_names;  // "Auto", "-8" to "-1", "Root", "1" to "8", "Auto"
extern const QStringList chord_type_names;      // 15
extern const QStringList voicing_names;         // 7
extern const QStringList chord_set_names;       // 16

// The 15 scales of a bank (0 to 7); throws std::out_of_range for another.
const QStringList& scaleNames(int bank);
// An automatic position shows "Auto" at the start of the dial when the stored
// position is negative and at its end otherwise.
int scalePositionNameIndex(int position, bool automatic);

}  // namespace vq::odr::renderer
