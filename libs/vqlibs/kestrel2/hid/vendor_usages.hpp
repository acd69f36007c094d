#pragma once

#include <string>

// Names of the vendor-defined HID usages (usage page 0xFF01) of the maker's
// report descriptors; the comment gives each usage id. These are internal
// constants: every translation unit that includes the header has its own.
namespace VQ::Kestrel2::VendorUsage {

constexpr unsigned kUsagePage = 0xFF01;

const std::string Undefined = "Undefined";                        // 0x00
const std::string ControlReport = "Control Report";               // 0x01
const std::string Button = "Button";                              // 0x02
const std::string Encoder = "Encoder";                            // 0x03
const std::string Poti = "Poti";                                  // 0x04
const std::string Fader = "Fader";                                // 0x05
const std::string ERP = "ERP";                                    // 0x06
const std::string Selector = "Selector";                          // 0x07
const std::string Wheel = "Wheel";                                // 0x08
const std::string Pedal = "Pedal";                                // 0x09
const std::string Footswitch = "Footswitch";                      // 0x0A
const std::string Detect = "Detect";                              // 0x0B
const std::string Key = "Key";                                    // 0x0C
const std::string PadReport = "Pad Report";                       // 0x20
const std::string PadData = "Pad Data";                           // 0x21
const std::string PadEvent = "Pad Event";                         // 0x28
const std::string JogwheelReport = "Jogwheel Report";             // 0x30
const std::string Jogwheel = "Jogwheel";                          // 0x31
const std::string Timestamp = "Timestamp";                        // 0x32
const std::string TouchReport = "Touch Report";                   // 0x40
const std::string Touch = "Touch";                                // 0x41
const std::string TouchX = "Touch X";                             // 0x42
const std::string TouchY = "Touch Y";                             // 0x43
const std::string Touchstrip = "Touchstrip";                      // 0x44
const std::string LEDReport = "LED Report";                       // 0x80
const std::string LEDLevel = "LED Level";                         // 0x81
const std::string LEDID = "LED ID";                               // 0x82
const std::string LEDColor = "LED Color";                         // 0x83
const std::string MIDIMappingReport = "MIDI Mapping Report";      // 0xA0
const std::string MIDIModeControl = "MIDI Mode Control";          // 0xA1
const std::string MIDIAssignmentData = "MIDI Assignment Data";    // 0xA2
const std::string UserDataReport = "User Data Report";            // 0xD0
const std::string UserData = "User Data";                         // 0xD1
const std::string FactoryDataReport = "Factory Data Report";      // 0xD8
const std::string DisplayReport = "Display Report";               // 0xE0
const std::string ResolutionX = "Resolution X";                   // 0xE1
const std::string ResolutionY = "Resolution Y";                   // 0xE2
const std::string BitDepth = "Bit Depth";                         // 0xE3
const std::string DataFormat = "Data Format";                     // 0xE4
const std::string Orientation = "Orientation";                    // 0xE5
const std::string Contrast = "Contrast";                          // 0xE6
const std::string Backlight = "Backlight";                        // 0xE7
const std::string Invert = "Invert";                              // 0xE8
const std::string BlitRectX = "Blit Rect X";                      // 0xEB
const std::string BlitRectY = "Blit Rect Y";                      // 0xEC
const std::string BlitRectW = "Blit Rect W";                      // 0xED
const std::string BlitRectH = "Blit Rect H";                      // 0xEE
const std::string BlitData = "Blit Data";                         // 0xEF
const std::string ConfigurationReport = "Configuration Report";   // 0xF0
const std::string Command = "Command";                            // 0xF4
const std::string Parameter = "Parameter";                        // 0xF5
const std::string Padding = "Padding";                            // 0xFF

}  // namespace VQ::Kestrel2::VendorUsage
