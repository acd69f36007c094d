#pragma once

#include "kestrel2/usb/dump/descriptor_dump.hpp"

#include <cstddef>
#include <cstdint>

// The state and output helpers shared by the parts of the descriptor dump.
namespace VQ::Kestrel2::USB::Dump {

// One descriptor's bytes; reads beyond them give 0, so a field can never be
// read from outside the descriptor (the dump checks lengths before it prints).
class View {
public:
    View(std::uint8_t const* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::size_t size() const { return size_; }
    std::uint8_t const* bytes() const { return bytes_; }
    std::uint8_t u8(std::size_t offset) const { return offset < size_ ? bytes_[offset] : 0; }
    std::uint16_t u16(std::size_t offset) const
    {
        return static_cast<std::uint16_t>(u8(offset) | u8(offset + 1) << 8);
    }
    std::uint32_t u24(std::size_t offset) const { return u16(offset) | std::uint32_t(u8(offset + 2)) << 16; }
    std::uint32_t u32(std::size_t offset) const { return u16(offset) | std::uint32_t(u16(offset + 2)) << 16; }
    std::uint8_t length() const { return u8(0); }
    std::uint8_t type() const { return u8(1); }
    std::uint8_t subtype() const { return u8(2); }

private:
    std::uint8_t const* bytes_;
    std::size_t size_;
};

constexpr std::uint8_t kAudioClass = 0x01;
constexpr std::uint8_t kHIDClass = 0x03;
constexpr std::uint8_t kApplicationSpecificClass = 0xFE;
constexpr std::uint8_t kVendorClass = 0xFF;

enum eAudioSubclass : std::uint8_t { eAudioControl = 1, eAudioStreaming = 2, eMIDIStreaming = 3 };

// The walk's context: the last interface descriptor seen.
struct Walk {
    DescriptorSource* source = nullptr;
    VendorUsageNames vendorUsageNames = vendorUsageName;
    std::uint8_t interfaceClass = 0;
    std::uint8_t subclass = 0;
    std::uint8_t protocol = 0;
    std::uint8_t interfaceNumber = 0;
    std::uint8_t alternate = 0;
    std::uint16_t audioVersion = 0;  // bcdADC of the interface's Audio Control header

    // Audio interfaces, and vendor interfaces laid out like them.
    bool isAudioLike() const
    {
        return interfaceClass == kAudioClass ||
               (interfaceClass == kVendorClass && subclass >= 1 && subclass <= 3 &&
                (protocol == 0x00 || protocol == 0x20));
    }
    bool isAudioVersion2() const { return protocol == 0x20 || audioVersion >= 0x0200; }
};

// "[name]".
void header(char const* format, ...) __attribute__((format(printf, 1, 2)));
// Two blanks, the field name with a colon padded to column 25, the value.
void field(char const* name, char const* format, ...) __attribute__((format(printf, 2, 3)));
// A string index, with the string read from the device when there is one.
void stringField(Walk const& walk, char const* name, std::uint8_t index);
// A run of `count` consecutive string indexes starting at `first`.
void stringRunField(Walk const& walk, char const* name, std::uint8_t first, unsigned count);
// A list of bytes in hexadecimal.
void byteListField(char const* name, View const& view, std::size_t offset, std::size_t count);
// "*** illegal <name> descriptor (length is <n> instead of <expected>)"
// when the length is not the expected one; true when the descriptor holds
// its fields (is at least as long as expected).
bool expectLength(View const& view, char const* name, std::size_t expected);
// The same for a minimum length (" >= ").
bool expectMinimumLength(View const& view, char const* name, std::size_t minimum);

// The parts of the walk by descriptor type.
void dumpHIDDescriptor(Walk const& walk, View const& view);
void dumpAudioInterface(Walk& walk, View const& view);
void dumpMIDIInterface(Walk const& walk, View const& view);
void dumpClassEndpoint(Walk const& walk, View const& view);

}  // namespace VQ::Kestrel2::USB::Dump
