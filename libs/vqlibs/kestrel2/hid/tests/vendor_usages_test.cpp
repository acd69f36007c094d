/*
 * Compares the usage name constants with texts written out here, one table row per constant, and
 * then checks that no two of them share a name. A renamed usage therefore has to be changed both
 * in the header and in this table.
 */
#include "kestrel2/hid/vendor_usages.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace VQ::Kestrel2 {
namespace {

// Every usage of the vendor page with the name the report descriptors give it.
TEST(VendorUsages, NamesOfTheVendorPage)
{
    struct Usage {
        // Only labels a failure. The header gives the ids just in its comments, so there is no
        // value to compare this one with.
        unsigned id;
        // Points at the header's own string instead of copying it. Those strings are constructed
        // during static initialization, before the test body reads them.
        const std::string* constant;
        const char* name;
    };
    // Sorted by id, with gaps where the header has no constant, for example between 0x0C and 0x20.
    const Usage usages[] = {
        {0x00, &VendorUsage::Undefined, "Undefined"},
        {0x01, &VendorUsage::ControlReport, "Control Report"},
        {0x02, &VendorUsage::Button, "Button"},
        {0x03, &VendorUsage::Encoder, "Encoder"},
        {0x04, &VendorUsage::Poti, "Poti"},
        {0x05, &VendorUsage::Fader, "Fader"},
        {0x06, &VendorUsage::ERP, "ERP"},
        {0x07, &VendorUsage::Selector, "Selector"},
        {0x08, &VendorUsage::Wheel, "Wheel"},
        {0x09, &VendorUsage::Pedal, "Pedal"},
        {0x0A, &VendorUsage::Footswitch, "Footswitch"},
        {0x0B, &VendorUsage::Detect, "Detect"},
        {0x0C, &VendorUsage::Key, "Key"},
        {0x20, &VendorUsage::PadReport, "Pad Report"},
        {0x21, &VendorUsage::PadData, "Pad Data"},
        {0x28, &VendorUsage::PadEvent, "Pad Event"},
        {0x30, &VendorUsage::JogwheelReport, "Jogwheel Report"},
        {0x31, &VendorUsage::Jogwheel, "Jogwheel"},
        {0x32, &VendorUsage::Timestamp, "Timestamp"},
        {0x40, &VendorUsage::TouchReport, "Touch Report"},
        {0x41, &VendorUsage::Touch, "Touch"},
        {0x42, &VendorUsage::TouchX, "Touch X"},
        {0x43, &VendorUsage::TouchY, "Touch Y"},
        {0x44, &VendorUsage::Touchstrip, "Touchstrip"},
        {0x80, &VendorUsage::LEDReport, "LED Report"},
        {0x81, &VendorUsage::LEDLevel, "LED Level"},
        {0x82, &VendorUsage::LEDID, "LED ID"},
        {0x83, &VendorUsage::LEDColor, "LED Color"},
        {0xA0, &VendorUsage::MIDIMappingReport, "MIDI Mapping Report"},
        {0xA1, &VendorUsage::MIDIModeControl, "MIDI Mode Control"},
        {0xA2, &VendorUsage::MIDIAssignmentData, "MIDI Assignment Data"},
        {0xD0, &VendorUsage::UserDataReport, "User Data Report"},
        {0xD1, &VendorUsage::UserData, "User Data"},
        {0xD8, &VendorUsage::FactoryDataReport, "Factory Data Report"},
        {0xE0, &VendorUsage::DisplayReport, "Display Report"},
        {0xE1, &VendorUsage::ResolutionX, "Resolution X"},
        {0xE2, &VendorUsage::ResolutionY, "Resolution Y"},
        {0xE3, &VendorUsage::BitDepth, "Bit Depth"},
        {0xE4, &VendorUsage::DataFormat, "Data Format"},
        {0xE5, &VendorUsage::Orientation, "Orientation"},
        {0xE6, &VendorUsage::Contrast, "Contrast"},
        {0xE7, &VendorUsage::Backlight, "Backlight"},
        {0xE8, &VendorUsage::Invert, "Invert"},
        {0xEB, &VendorUsage::BlitRectX, "Blit Rect X"},
        {0xEC, &VendorUsage::BlitRectY, "Blit Rect Y"},
        {0xED, &VendorUsage::BlitRectW, "Blit Rect W"},
        {0xEE, &VendorUsage::BlitRectH, "Blit Rect H"},
        {0xEF, &VendorUsage::BlitData, "Blit Data"},
        {0xF0, &VendorUsage::ConfigurationReport, "Configuration Report"},
        {0xF4, &VendorUsage::Command, "Command"},
        {0xF5, &VendorUsage::Parameter, "Parameter"},
        {0xFF, &VendorUsage::Padding, "Padding"},
    };
    // The HID standard leaves the pages 0xFF00 to 0xFFFF to vendors.
    EXPECT_EQ(VendorUsage::kUsagePage, 0xFF01u);
    // A set keeps equal strings once, so its final size is the number of different names.
    std::set<std::string> names;
    for (const Usage& usage : usages) {
        // Compares characters, not addresses, since one side is a std::string. A mismatch does not
        // end the loop, so one run reports every wrong name; the id is printed in hexadecimal
        // without a prefix, 0xA1 as a1.
        EXPECT_EQ(*usage.constant, usage.name) << std::hex << usage.id;
        names.insert(*usage.constant);
    }
    // The table has 52 rows. Two constants with the same text, or a row entered twice, would leave
    // 51; a new row needs 53 here.
    EXPECT_EQ(names.size(), 52u);
}

}  // namespace
}  // namespace VQ::Kestrel2
