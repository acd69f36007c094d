#pragma once

#include <QString>
#include <QStringList>

// The display names of the MIDI template editor's choices and the labels of
// its pages: constants built before main. The entry at index i names the
// enumeration value i.
namespace vq::odr::renderer {

extern const QStringList button_assignment_names;            // cc, program_change, note_on
extern const QStringList button_behaviour_names;             // toggle, gate, trigger, increment
extern const QStringList knob_behaviour_names;               // absolute, relative, relative_offset
extern const QStringList display_mode_names;                 // unipolar_int ... gm_volume_db
extern const QStringList pedal_mode_names;                   // none, continuous, switch
extern const QStringList pedal_continuous_assignment_names;  // cc, pitch_bend, program_change
extern const QStringList pedal_switch_assignment_names;      // cc, program_change
extern const QStringList strip_wheel_assignment_names;       // cc, pitch_bend, program_change

// Page section titles.
extern const QString value_section_title;  // "VALUE"
extern const QString midi_section_title;   // "MIDI"
extern const QString range_section_title;  // "RANGE"
// Parameter labels.
extern const QString min_label;
extern const QString off_label;
extern const QString on_label;
extern const QString step_label;
extern const QString value_label;
// The template browser's texts.
extern const QString select_text;
extern const QString deselect_text;
extern const QString section_color;  // "#3d3d3d"

}  // namespace vq::odr::renderer
