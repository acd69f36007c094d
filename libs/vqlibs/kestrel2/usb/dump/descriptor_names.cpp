#include "kestrel2/usb/dump/descriptor_names.hpp"

#include <cstdio>
#include <map>

namespace VQ::Kestrel2::USB {

namespace {

constexpr std::uint8_t kAudio = 0x01;
constexpr std::uint8_t kHID = 0x03;
constexpr std::uint8_t kHub = 0x09;
constexpr std::uint8_t kDiagnostic = 0xDC;
constexpr std::uint8_t kMiscellaneous = 0xEF;
constexpr std::uint8_t kApplicationSpecific = 0xFE;
constexpr std::uint8_t kVendorSpecific = 0xFF;

char const* audioSubclassName(std::uint8_t subclass, bool vendor)
{
    switch (subclass) {
    case 0: return vendor ? "Generic" : "invalid";
    case 1: return "Audio Control";
    case 2: return "Audio Streaming";
    case 3: return "MIDI Streaming";
    default: return "invalid";
    }
}

std::string hexName(char const* format, std::uint16_t value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

char const* className(std::uint8_t interfaceClass)
{
    static const std::map<std::uint8_t, char const*> kNames = {
        {0x01, "Audio"}, {0x02, "Communications and CDC Control"}, {0x03, "HID"}, {0x05, "Physical"},
        {0x06, "Image"}, {0x07, "Printer"}, {0x08, "Mass Storage"}, {0x0A, "CDC-Data"}, {0x0B, "Smart Card"},
        {0x0D, "Content Security"}, {0x0E, "Video"}, {0x0F, "Personal Healthcare"}, {0xDC, "Diagnostic"},
        {0xE0, "Wireless Controller"}, {0xEF, "Miscellaneous"}, {0xFE, "Application Specific"},
        {0xFF, "Vendor Specific"},
    };
    const auto found = kNames.find(interfaceClass);
    return found == kNames.end() ? "undefined" : found->second;
}

char const* deviceClassName(std::uint8_t deviceClass)
{
    switch (deviceClass) {
    case 0x00: return "Use class information in the Interface Descriptors";
    case 0x02: return "Communications and CDC Control";
    case kHub: return "Hub";
    case kDiagnostic: return "Diagnostic Device";
    case kMiscellaneous: return "Miscellaneous";
    case kVendorSpecific: return "Vendor Specific";
    default: return "undefined";
    }
}

char const* deviceSubclassName(std::uint8_t deviceClass, std::uint8_t subclass, std::uint8_t protocol)
{
    switch (deviceClass) {
    case 0x00:
        if (subclass == 0)
            return "default";
        break;
    case 0x02: return "TODO";
    case kHub:
        if (subclass != 0)
            break;
        switch (protocol) {
        case 0: return "Full speed Hub";
        case 1: return "Hi-speed hub with single TT";
        case 2: return "Hi-speed hub with multiple TTs";
        default: break;
        }
        break;
    case kDiagnostic:
        if (subclass == 1)
            return "default";
        break;
    case kMiscellaneous:
        if (subclass == 1 && protocol == 1)
            return "Active Sync device";
        if (subclass == 1 && protocol == 2)
            return "Palm Sync";
        if (subclass == 2 && protocol == 1)
            return "Interface Association Descriptor";
        if (subclass == 2 && protocol == 2)
            return "Wire Adapter Multifunction";
        break;
    case kVendorSpecific: return "Vendor Specific";
    default: break;
    }
    return "invalid";
}

char const* subclassName(std::uint8_t interfaceClass, std::uint8_t subclass, std::uint8_t protocol)
{
    switch (interfaceClass) {
    case kAudio: return audioSubclassName(subclass, false);
    case kHID:
        if (subclass == 0)
            return "None";
        if (subclass != 1)
            return "invalid";
        switch (protocol) {
        case 0: return "Boot Interface - none";
        case 1: return "Boot Interface - keyboard";
        case 2: return "Boot Interface - mouse";
        default: return "Boot Interface - ??";
        }
    case kDiagnostic: return subclass == 1 ? "default" : "invalid";
    case kMiscellaneous:
        if (subclass == 1 && protocol == 1)
            return "Active Sync device";
        if (subclass == 1 && protocol == 2)
            return "Palm Sync";
        if (subclass == 3 && protocol == 1)
            return "Cable Based Association Framework";
        return "invalid";
    case kApplicationSpecific:
        switch (subclass) {
        case 1: return "DFU";
        case 2: return "IRDA Bridge";
        case 3: return "USB Test";
        default: return "invalid";
        }
    case kVendorSpecific:
        if (subclass <= 3)
            return audioSubclassName(subclass, true);
        return subclass == 0xBD ? "Bulk Display" : "Vendor Specific";
    default: return "invalid";
    }
}

std::string terminalTypeName(std::uint16_t type)
{
    static const std::map<std::uint16_t, char const*> kNames = {
        {0x0100, "USB Undefined"}, {0x0101, "USB streaming"}, {0x01FF, "USB vendor specific"},
        {0x0200, "Input Undefined"}, {0x0201, "Microphone"}, {0x0202, "Desktop microphone"},
        {0x0203, "Personal microphone"}, {0x0204, "Omni-directional microphone"}, {0x0205, "Microphone array"},
        {0x0206, "Processing microphone array"}, {0x0300, "Output Undefined"}, {0x0301, "Speaker"},
        {0x0302, "Headphones"}, {0x0303, "Head Mounted Display Audio"}, {0x0304, "Desktop speaker"},
        {0x0305, "Room speaker"}, {0x0306, "Communication speaker"}, {0x0307, "LFE speaker"},
        {0x0601, "Analog connector"}, {0x0603, "Line connector"}, {0x0605, "S/PDIF interface"},
    };
    if (const auto found = kNames.find(type); found != kNames.end())
        return found->second;
    return hexName(type < 0x0300 ? "Input Unknown (0x%04X)" : "Output Unknown (0x%04X)", type);
}

char const* reportItemName(std::uint8_t tag)
{
    static const std::map<std::uint8_t, char const*> kNames = {
        {0x04, "Usage Page"}, {0x08, "Usage"}, {0x14, "Logical Minimum"}, {0x18, "Usage Minimum"},
        {0x24, "Logical Maximum"}, {0x28, "Usage Maximum"}, {0x34, "Physical Minimum"},
        {0x38, "Designator Index"}, {0x44, "Physical Maximum"}, {0x48, "Designator Minimum"},
        {0x54, "Unit Exponent"}, {0x58, "Designator Maximum"}, {0x64, "Unit"}, {0x74, "Report Size"},
        {0x78, "String Index"}, {0x80, "Input"}, {0x84, "Report ID"}, {0x88, "String Minimum"}, {0x90, "Output"},
        {0x94, "Report Count"}, {0x98, "String Maximum"}, {0xA0, "Collection"}, {0xA4, "Push"},
        {0xA8, "Delimiter"}, {0xB0, "Feature"}, {0xB4, "Pop"}, {0xC0, "End Collection"},
    };
    const auto found = kNames.find(tag);
    return found == kNames.end() ? "?invalid?" : found->second;
}

char const* vendorUsageName(std::uint32_t usage)
{
    static const std::map<std::uint32_t, char const*> kNames = {
        {0x00, "Undefined"}, {0x01, "Control Report"}, {0x02, "Button"}, {0x03, "Encoder"}, {0x04, "Poti"},
        {0x05, "Fader"}, {0x06, "ERP"}, {0x07, "Selector"}, {0x08, "Wheel"}, {0x09, "Pedal"},
        {0x0A, "Footswitch"}, {0x0B, "Detect"}, {0x0C, "Key"}, {0x20, "Pad Report"}, {0x21, "Pad"},
        {0x28, "Pad Event"}, {0x30, "Jogwheel Report"}, {0x31, "Jogwheel"}, {0x32, "Timestamp"},
        {0x40, "Touch Report"}, {0x41, "Touch"}, {0x42, "Touch X"}, {0x43, "Touch Y"}, {0x44, "Touchstrip"},
        {0x80, "LED Report"}, {0x81, "LED Level"}, {0x82, "LED ID"}, {0x83, "LED Color"},
        {0xA0, "MIDI Mapping Report"}, {0xA1, "MIDI Mode Control"}, {0xA2, "MIDI Assignment Data"},
        {0xD0, "User Data Report"}, {0xD1, "User Data"}, {0xD8, "Factory Data Report"}, {0xE0, "Display Report"},
        {0xE1, "Resolution X"}, {0xE2, "Resolution Y"}, {0xE3, "Bit Depth"}, {0xE4, "Data Format"},
        {0xE5, "Orientation"}, {0xE6, "Contrast"}, {0xE7, "Backlight"}, {0xE8, "Invert"}, {0xEB, "Blit Rect X"},
        {0xEC, "Blit Rect Y"}, {0xED, "Blit Rect W"}, {0xEE, "Blit Rect H"}, {0xEF, "Blit Data"},
        {0xF0, "Configuration Report"}, {0xF4, "Command"}, {0xF5, "Parameter"}, {0xFF, "--Padding--"},
    };
    const auto found = kNames.find(usage);
    return found == kNames.end() ? nullptr : found->second;
}

}  // namespace VQ::Kestrel2::USB
