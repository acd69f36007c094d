/*
 * Defines the texts that the MIDI template editor shows, as lists indexed by an enumeration value
 * and as single labels. The position of a string carries its meaning: inserting, removing or
 * reordering an entry shifts the names after it, so a list and its enumeration must change
 * together. QStringLiteral lays out the characters at compile time, but the lists are filled
 * during static initialisation, so static initialisers in other translation units cannot rely on
 * them.
 */
#include "app/core/tables/template_name_tables.hpp"

namespace vq::odr::renderer {

const QStringList button_assignment_names{QStringLiteral("Control Change"), QStringLiteral("Program Change"),
                                          QStringLiteral("Note")};
const QStringList button_behaviour_names{QStringLiteral("Toggle"), QStringLiteral("Gate"), QStringLiteral("Trigger"),
                                         QStringLiteral("Increment")};
const QStringList knob_behaviour_names{QStringLiteral("Absolute"), QStringLiteral("Relative"),
                                       QStringLiteral("Relative Offset")};
const QStringList display_mode_names{QStringLiteral("Integer"),     QStringLiteral("Bipolar Integer"),
                                     QStringLiteral("%"),           QStringLiteral("Bipolar %"),
                                     QStringLiteral("Bipolar 50%"), QStringLiteral("General MIDI Volume Decibel")};
const QStringList pedal_mode_names{QStringLiteral("Off"), QStringLiteral("Continuous"), QStringLiteral("Switch")};
const QStringList pedal_continuous_assignment_names{QStringLiteral("Control Change"), QStringLiteral("Pitchbend"),
                                                    QStringLiteral("Program Change")};
// Has no pitchbend entry, so index 1 is "Program Change" here but "Pitchbend" in the continuous
// list; the two lists are not interchangeable.
const QStringList pedal_switch_assignment_names{QStringLiteral("Control Change"), QStringLiteral("Program Change")};
const QStringList strip_wheel_assignment_names{QStringLiteral("Control Change"), QStringLiteral("Pitchbend"),
                                               QStringLiteral("Program Change")};

const QString value_section_title = QStringLiteral("VALUE");
const QString midi_section_title = QStringLiteral("MIDI");
const QString range_section_title = QStringLiteral("RANGE");
const QString min_label = QStringLiteral("Min");
const QString off_label = QStringLiteral("Off");
const QString on_label = QStringLiteral("On");
const QString step_label = QStringLiteral("Step");
const QString value_label = QStringLiteral("Value");
const QString select_text = QStringLiteral("Select");
const QString deselect_text = QStringLiteral("Deselect");
const QString section_color = QStringLiteral("#3d3d3d");

}  // namespace vq::odr::renderer
