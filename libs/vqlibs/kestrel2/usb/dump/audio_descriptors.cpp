// The class-specific descriptors of Audio 1.0 and 2.0 interfaces, and the
// class-specific endpoint descriptors of the Audio-like interfaces.

#include "kestrel2/usb/dump/descriptor_names.hpp"
#include "kestrel2/usb/dump/dump_walk.hpp"

#include <cstdio>
#include <iterator>
#include <string>

namespace VQ::Kestrel2::USB::Dump {

namespace {

char const* classPart(Walk const& walk)
{
    switch (walk.subclass) {
    case eAudioControl: return "Audio Control";
    case eAudioStreaming: return "Audio Streaming";
    default: return "MIDI Streaming";
    }
}

std::string categoryName(std::uint8_t category)
{
    static char const* const kNames[] = {"Undefined (0x00)", "Desktop Speaker",     "Home Theater",
                                         "Microphone",       "Headset",             "Telephone",
                                         "Converter",        "Voice Sound Recorder", "I/O Box",
                                         "Musical Instrument", "Pro Audio",         "Audio/Video",
                                         "Control Panel"};
    if (category < std::size(kNames))
        return kNames[category];
    if (category == 0xFF)
        return "Other (0xFF)";
    char text[40];
    std::snprintf(text, sizeof text, "*** Unknown (0x%02X) ***", category);
    return text;
}

std::string clockAttributes(std::uint8_t attributes)
{
    static char const* const kKinds[] = {"External Clock", "Internal fixed Clock", "Internal variable Clock",
                                         "Internal programmable Clock"};
    return std::string(kKinds[attributes & 0x03]) + (attributes & 0x04 ? ", synchronized to SOF" : "");
}

// A descriptor whose length depends on its number of input pins at `pinsOffset`.
bool expectPins(View const& d, char const* name, std::size_t minimum, std::size_t pinsOffset, std::size_t fixed)
{
    if (!expectMinimumLength(d, name, minimum))
        return false;
    return expectMinimumLength(d, name, fixed + d.u8(pinsOffset));
}

void terminalType(View const& d, std::size_t offset)
{
    field("wTerminalType", "0x%04X (%s)", d.u16(offset), terminalTypeName(d.u16(offset)).c_str());
}

void sourceList(View const& d, std::size_t pinsOffset)
{
    field("bNrInPins", "0x%02X", d.u8(pinsOffset));
    byteListField("baSourceID", d, pinsOffset + 1, d.u8(pinsOffset));
}

void dumpControlHeader(Walk& walk, View const& d)
{
    if (!expectMinimumLength(d, "CLASS_INTERFACE (Audio Control Header)", 9))
        return;
    walk.audioVersion = d.u16(3);
    const bool version2 = walk.isAudioVersion2();
    field("bcdADC", "%d.%02x", d.u16(3) >> 8, d.u16(3) & 0xFF);
    if (version2) {
        field("bCategory", "%s", categoryName(d.u8(5)).c_str());
        field("wTotalLength", "%d bytes (0x%04X)", d.u16(6), d.u16(6));
        field("bmControls", "0x%02X", d.u8(8));
        return;
    }
    field("wTotalLength", "%d bytes (0x%04X)", d.u16(5), d.u16(5));
    field("bInCollection", "0x%02X", d.u8(7));
    byteListField("baInterfaceNr", d, 8, d.u8(7));
}

void dumpControlUnit(Walk& walk, View const& d)
{
    const bool v2 = walk.isAudioVersion2();
    // Audio 1.0 numbers its processing and extension units 7 and 8.
    const std::uint8_t subtype = !v2 && (d.subtype() == 7 || d.subtype() == 8) ? d.subtype() + 1 : d.subtype();
    static char const* const kNames[] = {"undefined",      "Header",          "Input Terminal",
                                         "Output Terminal", "Mixer Unit",     "Selector Unit",
                                         "Feature Unit",    "Effect Unit",    "Processing Unit",
                                         "Extension Unit",  "Clock Source",   "Clock Selector",
                                         "Clock Multiplier", "Sample Rate Converter"};
    const bool known = subtype < std::size(kNames) && (v2 || subtype <= 9);
    if (subtype == 0 || !known) {
        if (subtype == 0)
            header("CLASS_INTERFACE (Audio Control undefined)");
        else
            header("CLASS_INTERFACE (Audio Control unknown 0x%02X)", d.subtype());
        return;
    }
    header("CLASS_INTERFACE (Audio Control %s)", kNames[subtype]);
    const std::string name = std::string("CLASS_INTERFACE (Audio Control ") + kNames[subtype] + ")";
    char const* n = name.c_str();
    switch (subtype) {
    case 1: dumpControlHeader(walk, d); break;
    case 2:
        if (!expectLength(d, n, v2 ? 17 : 12))
            return;
        field("bTerminalID", "0x%02X", d.u8(3));
        terminalType(d, 4);
        field("bAssocTerminal", "0x%02X", d.u8(6));
        if (v2) {
            field("bCSourceID", "0x%02X", d.u8(7));
            field("bNrChannels", "0x%02X", d.u8(8));
            field("bmChannelConfig", "0x%08X", d.u32(9));
            stringRunField(walk, "iChannelNames", d.u8(13), d.u8(8));
            field("bmControls", "0x%04X", d.u16(14));
            stringField(walk, "iTerminal", d.u8(16));
        } else {
            field("bNrChannels", "0x%02X", d.u8(7));
            field("wChannelConfig", "0x%04X", d.u16(8));
            stringRunField(walk, "iChannelNames", d.u8(10), d.u8(7));
            stringField(walk, "iTerminal", d.u8(11));
        }
        break;
    case 3:
        if (!expectLength(d, n, v2 ? 12 : 9))
            return;
        field("bTerminalID", "0x%02X", d.u8(3));
        terminalType(d, 4);
        field("bAssocTerminal", "0x%02X", d.u8(6));
        field("bSourceID", "0x%02X", d.u8(7));
        if (v2) {
            field("bCSourceID", "0x%02X", d.u8(8));
            field("bmControls", "0x%04X", d.u16(9));
        }
        stringField(walk, "iTerminal", d.u8(v2 ? 11 : 8));
        break;
    case 4:
        if (!expectPins(d, n, 12, 4, v2 ? 13 : 10))
            return;
        field("bUnitID", "0x%02X", d.u8(3));
        sourceList(d, 4);
        byteListField("bmMixerControls", d, 5 + d.u8(4) + (v2 ? 6u : 4u),
                      d.length() - (5 + d.u8(4) + (v2 ? 6u : 4u)) - (v2 ? 2u : 1u));
        stringField(walk, "iMixer", d.u8(d.length() - 1));
        break;
    case 5:
        if (!expectPins(d, n, v2 ? 8 : 7, 4, v2 ? 7 : 6))
            return;
        field("bUnitID", "0x%02X", d.u8(3));
        sourceList(d, 4);
        stringField(walk, "iSelector", d.u8(d.length() - 1));
        break;
    case 6:
        if (!expectMinimumLength(d, n, 6))
            return;
        if (v2 && d.length() % 2 != 0)
            std::printf("*** illegal %s descriptor (length is %d instead of an even length)\n", n, d.length());
        field("bUnitID", "0x%02X", d.u8(3));
        field("bSourceID", "0x%02X", d.u8(4));
        if (!v2)
            field("bControlSize", "0x%02X", d.u8(5));
        byteListField("bmaControls", d, v2 ? 5 : 6, d.length() - (v2 ? 6u : 7u));
        stringField(walk, "iFeature", d.u8(d.length() - 1));
        break;
    case 7:
        if (!expectMinimumLength(d, n, 9))
            return;
        field("bUnitID", "0x%02X", d.u8(3));
        field("wEffectType", "0x%04X", d.u16(4));
        field("bSourceID", "0x%02X", d.u8(6));
        break;
    case 8:
    case 9:
        if (!expectPins(d, n, v2 ? (subtype == 8 ? 17 : 15) : 13, 6, v2 ? (subtype == 8 ? 17 : 16) : 13))
            return;
        field("bUnitID", "0x%02X", d.u8(3));
        field(subtype == 8 ? "wProcessType" : "wExtensionCode", "0x%04X", d.u16(4));
        sourceList(d, 6);
        stringField(walk, subtype == 8 ? "iProcessing" : "iExtension", d.u8(d.length() - 1));
        break;
    case 10:
        if (!expectLength(d, n, 8))
            return;
        field("bClockID", "0x%02X", d.u8(3));
        field("bmAttributes", "0x%02X (%s)", d.u8(4), clockAttributes(d.u8(4)).c_str());
        field("bmControls", "0x%02X", d.u8(5));
        field("bAssocTerminal", "0x%02X", d.u8(6));
        stringField(walk, "iClockSource", d.u8(7));
        break;
    case 11:
        if (!expectPins(d, n, 7, 4, 7))
            return;
        field("bClockID", "0x%02X", d.u8(3));
        sourceList(d, 4);
        field("bmControls", "0x%02X", d.u8(5 + d.u8(4)));
        stringField(walk, "iClockSelector", d.u8(6 + d.u8(4)));
        break;
    case 12:
        if (!expectLength(d, n, 7))
            return;
        field("bClockID", "0x%02X", d.u8(3));
        field("bCSourceID", "0x%02X", d.u8(4));
        field("bmControls", "0x%02X", d.u8(5));
        stringField(walk, "iClockMultiplier", d.u8(6));
        break;
    case 13:
        if (!expectMinimumLength(d, n, 8))
            return;
        field("bUnitID", "0x%02X", d.u8(3));
        field("bSourceID", "0x%02X", d.u8(4));
        field("bCSourceInID", "0x%02X", d.u8(5));
        field("bCSourceOutID", "0x%02X", d.u8(6));
        stringField(walk, "iSRC", d.u8(7));
        break;
    default: break;
    }
}

void dumpFormatType(Walk const& walk, View const& d)
{
    struct Format {
        std::uint8_t code;
        char const* name;
        std::size_t length;  // 0: header only
    };
    const bool v2 = walk.isAudioVersion2();
    const Format formats[] = {{1, "Format Type I", v2 ? 6u : 8u}, {2, "Format Type II", 8},
                              {3, "Format Type III", 6},          {4, "Format Type IV", 0},
                              {0x81, "Format Type Ext I", 9},     {0x82, "Format Type Ext II", 10},
                              {0x83, "Format Type Ext III", 8}};
    for (auto const& format : formats) {
        if (format.code != d.u8(3))
            continue;
        header("CLASS_INTERFACE (Audio Streaming %s)", format.name);
        const std::string name = std::string("CLASS_INTERFACE (Audio Streaming ") + format.name + ")";
        if (format.length == 0 || !expectMinimumLength(d, name.c_str(), format.length))
            return;
        field("bFormatType", "0x%02X", d.u8(3));
        if (format.code == 1 && !v2) {
            field("bNrChannels", "0x%02X", d.u8(4));
            field("bSubframeSize", "0x%02X", d.u8(5));
            field("bBitResolution", "0x%02X", d.u8(6));
            field("bSamFreqType", "0x%02X", d.u8(7));
            const std::size_t rates = d.u8(7) == 0 ? 2 : d.u8(7);
            for (std::size_t i = 0; i < rates && 8 + 3 * i + 3 <= d.length(); ++i)
                field("tSamFreq", "%u Hz", d.u24(8 + 3 * i));
        } else if (format.code == 1) {
            field("bSubslotSize", "0x%02X", d.u8(4));
            field("bBitResolution", "0x%02X", d.u8(5));
        }
        return;
    }
    header("CLASS_INTERFACE (Audio Streaming unknown format 0x%02X)", d.u8(3));
}

void dumpStreamingInterface(Walk const& walk, View const& d)
{
    const bool v2 = walk.isAudioVersion2();
    switch (d.subtype()) {
    case 0: header("CLASS_INTERFACE (Audio Streaming undefined)"); return;
    case 1:
        header("CLASS_INTERFACE (Audio Streaming General)");
        if (!expectLength(d, "CLASS_INTERFACE (Audio Streaming General)", v2 ? 16 : 7))
            return;
        field("bTerminalLink", "0x%02X", d.u8(3));
        if (v2) {
            field("bmControls", "0x%02X", d.u8(4));
            field("bFormatType", "0x%02X", d.u8(5));
            field("bmFormats", "0x%08X", d.u32(6));
            field("bNrChannels", "0x%02X", d.u8(10));
            field("bmChannelConfig", "0x%08X", d.u32(11));
            stringRunField(walk, "iChannelNames", d.u8(15), d.u8(10));
        } else {
            field("bDelay", "0x%02X", d.u8(4));
            field("wFormatTag", "0x%04X", d.u16(5));
        }
        return;
    case 2: dumpFormatType(walk, d); return;
    case 3: header("CLASS_INTERFACE (Audio Streaming Encoder)"); return;
    case 4: header("CLASS_INTERFACE (Audio Streaming Decoder)"); return;
    default: header("CLASS_INTERFACE (Audio Streaming unknown 0x%02X)", d.subtype()); return;
    }
}

}  // namespace

void dumpAudioInterface(Walk& walk, View const& d)
{
    if (d.length() < 4) {
        std::printf("*** illegal CLASS_INTERFACE (%s) descriptor (length is %d instead of >= 4)\n", classPart(walk),
                    d.length());
        return;
    }
    if (walk.subclass == eAudioControl)
        dumpControlUnit(walk, d);
    else
        dumpStreamingInterface(walk, d);
}

void dumpClassEndpoint(Walk const& walk, View const& d)
{
    if (!walk.isAudioLike()) {
        header("CLASS_ENDPOINT (%s, subtype 0x%02X)", USB::className(walk.interfaceClass), d.subtype());
        expectMinimumLength(d, "CLASS_ENDPOINT", 3);
        return;
    }
    const bool midi = walk.subclass == eMIDIStreaming;
    char const* part = midi ? "MIDI Streaming" : "Audio";
    if (d.subtype() == 0) {
        header("CLASS_ENDPOINT (%s undefined)", part);
        return;
    }
    if (midi && d.subtype() == 2) {
        header("CLASS_ENDPOINT (MIDI 2 General)");
        if (!expectMinimumLength(d, "CLASS_ENDPOINT (MIDI 2 General)", 4u + d.u8(3)))
            return;
        field("bNumGrpTrmBlock", "0x%02X", d.u8(3));
        byteListField("baAssoGrpTrmBlkID", d, 4, d.u8(3));
        return;
    }
    if (d.subtype() != 1) {
        header("CLASS_ENDPOINT (%s unknown 0x%02X)", part, d.subtype());
        return;
    }
    header("CLASS_ENDPOINT (%s General)", part);
    const std::string name = std::string("CLASS_ENDPOINT (") + part + " General)";
    if (midi) {
        if (!expectLength(d, name.c_str(), 4u + d.u8(3)))
            return;
        field("bNumEmbMIDIJack", "0x%02X", d.u8(3));
        byteListField("baAssocJackID", d, 4, d.u8(3));
        return;
    }
    const bool v2 = walk.isAudioVersion2();
    if (!expectLength(d, name.c_str(), v2 ? 8 : 7))
        return;
    field("bmAttributes", "0x%02X", d.u8(3));
    if (v2)
        field("bmControls", "0x%02X", d.u8(4));
    field("bLockDelayUnits", "0x%02X", d.u8(v2 ? 5 : 4));
    field("wLockDelay", "0x%04X", d.u16(v2 ? 6 : 5));
}

}  // namespace VQ::Kestrel2::USB::Dump
