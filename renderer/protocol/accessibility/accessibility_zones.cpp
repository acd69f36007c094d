/*
 * Supplies the fixed table of accessibility zones as one shared, read-only list. Each entry joins
 * a zone's id, its short name and the longer description of where the controls lie and what they
 * do. The texts are meant to be heard, so their wording and punctuation are what the user gets.
 */
#include "protocol/accessibility/accessibility_zones.hpp"

namespace vq::odr::protocol {

// Callers get a reference to the same list on each call, and it stays valid until the program's
// static objects are destroyed. A caller that wants to change an entry needs its own copy.
const std::vector<accessibility_zone_data>& accessibility_zones()
{
    // Initialization of a local static runs once, even when several threads make the first call
    // together. Ids run from 0 to 9 without a gap and equal the position, so zones[4] is the entry
    // with id 4; a new zone belongs at the end to keep that true. The compiler joins adjacent
    // string pieces with nothing between them, so a piece that continues on the next line must
    // keep its trailing space, or two words run together.
    static const std::vector<accessibility_zone_data> zones{
        {0, "Control Zone",
         "Starting at the top left of the controller, this is 1 row of 3 buttons, with the following operations: "
         "Shift, Undo and Quantize. Note that the accessibility zones for this controller match the sections "
         "described in the manual, unless otherwise described on the tour. You can hear the shift state for buttons "
         "by holding down the Shift button on the controller and navigating to the buttons in the Accessibility "
         "Helper."},
        {1, "Transport Zone",
         "At the middle left of the controller, this is 2 rows of 3 buttons, with the following operations: Loop, "
         "Metronome, Automation, Play, Record and Stop"},
        {2, "Settings / Play Assist / MIDI Zone",
         "Starting at the left of the screen, this is 1 column of 2 buttons, with the following operations "
         "Settings, Play Assist and MIDI"},
        {3, "Navigation Zone",
         "Starting at the middle left of the screen, this is 1 group of 4 buttons, button Left and Right are next "
         "to each other, Previous and Next are below. When in VTS2 Plug-In Edit Mode, press Shift to Fine-adjust "
         "parameter navigation in increments of one"},
        {4, "Screen-Button Zone",
         "At the middle of the controller, above the screen, the screen buttons are 8 buttons in 1 row, the "
         "operations assigned to these buttons vary depending on the page currently displayed."},
        {5, "Non-interactive Screenzone",
         "Below the screen buttons in the center of the keyboard, this is a screen area which is not interactive. "
         "This area is represented here as a zone containing one control, used to hold arbitrary status messages. "
         "You can repeat status messages by navigating to this zone and pressing return."},
        {6, "Screen-Knob Zone",
         "Immediately below the screen are 8 touch-sensitive knobs. These are aligned with the screen buttons found "
         "earlier. The operations assigned to these knobs vary depending on the page currently displayed. You can "
         "tap a knob to find its current state without changing the value."},
        {7, "Mode Zone",
         "Starting at the top right of the controller, this is 1 row of 3 buttons that allow access to the "
         "browser, MIDI-template browser, plugin and daw"},
        {8, "4D Encoder Zone",
         "At the middle right of the controller is the multifunction 4-D encoder, 4-D encoder operations are "
         "announced as part of the screen zone"},
        {9, "Keybed-Settings Zone",
         "Above the Touchstrip is 1 row with 3 buttons, with the following operations, Fixed Velocity, Octave Down "
         "and Octave Up"},
    };
    return zones;
}

}  // namespace vq::odr::protocol
