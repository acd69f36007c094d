/*
 * Pins the accessibility zone table and the way a zone is announced. The first test walks the
 * table returned by accessibility_zones() and compares it entry by entry with a copy of the texts
 * held here. The second packs one zone into an event and compares the encoded result with a
 * hand-built map. Both read expected_zones, so a changed text must be changed here as well.
 */
#include "protocol/accessibility/accessibility_zones.hpp"

#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace vq::odr::protocol;
using namespace vq::odr::models::testing;

// One expected zone. The id is not stored, because the position in expected_zones stands for it.
// The views point at string literals, which live as long as the program.
struct zone_text {
    std::string_view name;
    std::string_view description;
};

// Order matters: index 0 is the Control Zone and index 9 the Keybed-Settings Zone. Adjacent
// literals are joined with nothing between them, so a piece that ends in mid-sentence carries its
// own trailing space, as in "following " before "operations".
const zone_text expected_zones[] = {
    {"Control Zone",
     "Starting at the top left of the controller, this is 1 row of 3 buttons, with the following "
     "operations: Shift, Undo and Quantize. Note that the accessibility zones for this controller match "
     "the sections described in the manual, unless otherwise described on the tour. You can hear the "
     "shift state for buttons by holding down the Shift button on the controller and navigating to the "
     "buttons in the Accessibility Helper."},
    {"Transport Zone",
     "At the middle left of the controller, this is 2 rows of 3 buttons, with the following operations: "
     "Loop, Metronome, Automation, Play, Record and Stop"},
    {"Settings / Play Assist / MIDI Zone",
     "Starting at the left of the screen, this is 1 column of 2 buttons, with the following operations "
     "Settings, Play Assist and MIDI"},
    {"Navigation Zone",
     "Starting at the middle left of the screen, this is 1 group of 4 buttons, button Left and Right are "
     "next to each other, Previous and Next are below. When in VTS2 Plug-In Edit Mode, press Shift to "
     "Fine-adjust parameter navigation in increments of one"},
    {"Screen-Button Zone",
     "At the middle of the controller, above the screen, the screen buttons are 8 buttons in 1 row, the "
     "operations assigned to these buttons vary depending on the page currently displayed."},
    {"Non-interactive Screenzone",
     "Below the screen buttons in the center of the keyboard, this is a screen area which is not "
     "interactive. This area is represented here as a zone containing one control, used to hold arbitrary "
     "status messages. You can repeat status messages by navigating to this zone and pressing return."},
    {"Screen-Knob Zone",
     "Immediately below the screen are 8 touch-sensitive knobs. These are aligned with the screen buttons "
     "found earlier. The operations assigned to these knobs vary depending on the page currently "
     "displayed. You can tap a knob to find its current state without changing the value."},
    {"Mode Zone",
     "Starting at the top right of the controller, this is 1 row of 3 buttons that allow access to the "
     "browser, MIDI-template browser, plugin and daw"},
    {"4D Encoder Zone",
     "At the middle right of the controller is the multifunction 4-D encoder, 4-D encoder operations are "
     "announced as part of the screen zone"},
    {"Keybed-Settings Zone",
     "Above the Touchstrip is 1 row with 3 buttons, with the following operations, Fixed Velocity, Octave "
     "Down and Octave Up"},
};

TEST(AccessibilityZones, AreTheTenZonesInIdOrderWithTheirExactTexts)
{
    const auto& zones = accessibility_zones();
    // An ASSERT rather than an EXPECT, because the loop indexes expected_zones by the size of the
    // other table and would read past its end if that one were longer.
    ASSERT_EQ(zones.size(), std::size(expected_zones));
    for (std::size_t id = 0; id < zones.size(); ++id) {
        // Ties the id to the position, which lets a zone be looked up by its id, as the next test
        // does with 9.
        EXPECT_EQ(zones[id].zone_id, id);
        EXPECT_EQ(zones[id].name, expected_zones[id].name) << id;
        EXPECT_EQ(zones[id].description, expected_zones[id].description) << id;
    }
}

TEST(AccessibilityZones, EachIsAnnouncedAsZoneData)
{
    // Index 9 is the last zone, so this also depends on the table holding at least ten entries.
    const accessibility_event create_zone{accessibility_command::create_zone, accessibility_zones()[9]};
    // With nullptr as the second argument, the expected message spells the command, the keys and
    // the zone name as text. The zone sits two maps deep, under data and then zone_data.
    EXPECT_EQ(written([&](auto& packer) { pack_accessibility_event(packer, nullptr, create_zone); }),
              map({{"command", "create_zone"},
                   {"data", map({{"zone_data", map({{"zone_id", 9},
                                                    {"name", "Keybed-Settings Zone"},
                                                    {"description", expected_zones[9].description}})}})}})
                  .encoded());
}

}  // namespace
