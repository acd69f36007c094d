// The class-specific descriptors of MIDI Streaming interfaces (USB MIDI 1.0
// jacks and elements) and the group terminal blocks of USB MIDI 2.0.

#include "kestrel2/usb/dump/dump_walk.hpp"

#include <algorithm>
#include <cstdio>

namespace VQ::Kestrel2::USB::Dump {

namespace {

constexpr std::uint8_t kGroupTerminalBlockType = 0x26;
constexpr std::size_t kBlockHeaderLength = 5;
constexpr std::size_t kBlockLength = 13;

char const* blockTypeName(std::uint8_t type)
{
    switch (type) {
    case 0: return "bidirectional";
    case 1: return "input only";
    case 2: return "output only";
    default: return nullptr;
    }
}

void bandwidthField(char const* name, std::uint16_t value)
{
    if (value == 0)
        field(name, "0x%04X (unknown or not fixed)", value);
    else if (value == 1)
        field(name, "0x%04X (MIDI1 31.25 kb/s)", value);
    else
        field(name, "0x%04X (%d kb/s)", value, 4 * value);
}

void dumpGroupTerminalBlocks(Walk const& walk)
{
    if (!walk.source)
        return;
    const auto received = walk.source->groupTerminalBlocks(walk.interfaceNumber, walk.alternate);
    if (!received) {
        std::printf("*** error retrieving Group Terminal descriptors\n");
        return;
    }
    const View blocks(received->data(), received->size());
    if (blocks.size() < kBlockHeaderLength || blocks.length() != kBlockHeaderLength) {
        std::printf("*** invalid GR_TRM_BLOCK_HEADER descriptor length (%d instead of 5)\n", blocks.length());
        return;
    }
    if (blocks.type() != kGroupTerminalBlockType) {
        std::printf("*** invalid GR_TRM_BLOCK_HEADER descriptor type (0x%02X instead of 0x26)\n", blocks.type());
        return;
    }
    if (blocks.subtype() != 1) {
        std::printf("*** invalid GR_TRM_BLOCK_HEADER descriptor subtype (%d instead of 1)\n", blocks.subtype());
        return;
    }
    std::size_t total = blocks.u16(3);
    if (total != blocks.size()) {
        std::printf("*** inconsistent Group Terminal Block descriptor buffer size: %zu instead of wTotalLength %zu)\n",
                    blocks.size(), total);
        // Only what arrived is read.
        total = std::min(total, blocks.size());
    }
    for (std::size_t offset = kBlockHeaderLength; offset + kBlockLength <= total; offset += kBlockLength) {
        const View block(blocks.bytes() + offset, kBlockLength);
        if (block.length() != kBlockLength || block.type() != kGroupTerminalBlockType || block.subtype() != 2)
            return;
        std::printf("  Group Terminal Block #%d:\n", block.u8(3));
        if (char const* type = blockTypeName(block.u8(4)))
            field("bGrpTrmBlkType", "%s", type);
        else
            field("bGrpTrmBlkType", "**invalid** %d", block.u8(4));
        field("nGroupTrm", "0x%02X", block.u8(5));
        field("nNumGroupTrm", "0x%02X", block.u8(6));
        stringField(walk, "iBlockItem", block.u8(7));
        field("bMIDIProtocol", "0x%02X", block.u8(8));
        bandwidthField("wMaxInputBandwidth", block.u16(9));
        bandwidthField("wMaxOutputBandwidth", block.u16(11));
    }
}

}  // namespace

void dumpMIDIInterface(Walk const& walk, View const& d)
{
    if (d.length() < 4) {
        std::printf("*** illegal CLASS_INTERFACE (MIDI Streaming) descriptor (length is %d instead of >= 4)\n",
                    d.length());
        return;
    }
    switch (d.subtype()) {
    case 0: header("CLASS_INTERFACE (MIDI Streaming undefined)"); return;
    case 1:
        header("CLASS_INTERFACE (MIDI Streaming Header)");
        if (!expectLength(d, "CLASS_INTERFACE (MIDI Streaming Header)", 7))
            return;
        field("bcdMSC", "%d.%02x", d.u16(3) >> 8, d.u16(3) & 0xFF);
        field("wTotalLength", "%d bytes (0x%04X)", d.u16(5), d.u16(5));
        if (d.u16(3) >= 0x0200)
            dumpGroupTerminalBlocks(walk);
        return;
    case 2:
        header("CLASS_INTERFACE (MIDI Streaming MIDI In Jack)");
        if (!expectLength(d, "CLASS_INTERFACE (MIDI Streaming MIDI In Jack)", 6))
            return;
        field("bJackType", "0x%02X", d.u8(3));
        field("bJackID", "0x%02X", d.u8(4));
        stringField(walk, "iJack", d.u8(5));
        return;
    case 3: {
        header("CLASS_INTERFACE (MIDI Streaming MIDI Out Jack)");
        const std::size_t pins = d.u8(5);
        if (!expectMinimumLength(d, "CLASS_INTERFACE (MIDI Streaming MIDI Out Jack)", 7 + 2 * pins))
            return;
        field("bJackType", "0x%02X", d.u8(3));
        field("bJackID", "0x%02X", d.u8(4));
        field("bNrInputPins", "0x%02X", d.u8(5));
        for (std::size_t pin = 0; pin < pins; ++pin)
            field("baSourceID (Pin)", "0x%02X (0x%02X)", d.u8(6 + 2 * pin), d.u8(7 + 2 * pin));
        stringField(walk, "iJack", d.u8(6 + 2 * pins));
        return;
    }
    case 4: {
        header("CLASS_INTERFACE (MIDI Streaming Element)");
        const std::size_t pins = d.u8(4);
        const std::size_t capsSize = d.u8(8 + 2 * pins);
        if (!expectMinimumLength(d, "CLASS_INTERFACE (MIDI Streaming Element)", 10 + 2 * pins + capsSize))
            return;
        field("bElementID", "0x%02X", d.u8(3));
        field("bNrInputPins", "0x%02X", d.u8(4));
        for (std::size_t pin = 0; pin < pins; ++pin)
            field("baSourceID (Pin)", "0x%02X (0x%02X)", d.u8(5 + 2 * pin), d.u8(6 + 2 * pin));
        field("bNrOutputPins", "0x%02X", d.u8(5 + 2 * pins));
        field("bInTerminalLink", "0x%02X", d.u8(6 + 2 * pins));
        field("bOutTerminalLink", "0x%02X", d.u8(7 + 2 * pins));
        field("bElCapsSize", "0x%02X", d.u8(8 + 2 * pins));
        byteListField("bmElementCaps", d, 9 + 2 * pins, capsSize);
        stringField(walk, "iElement", d.u8(9 + 2 * pins + capsSize));
        return;
    }
    default: header("CLASS_INTERFACE (MIDI Streaming unknown 0x%02X)", d.subtype()); return;
    }
}

}  // namespace VQ::Kestrel2::USB::Dump
