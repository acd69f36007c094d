// The HID descriptor and the decoder of HID report descriptors.

#include "kestrel2/usb/dump/descriptor_names.hpp"
#include "kestrel2/usb/dump/dump_walk.hpp"

#include <cstdio>
#include <string>

namespace VQ::Kestrel2::USB {

namespace {

using namespace Dump;

constexpr std::uint8_t kReportDescriptor = 0x22;
constexpr std::uint32_t kVendorPage = 0xFF01;

enum eItemTag : std::uint8_t {
    eUsagePage = 0x04,
    eUsage = 0x08,
    eLogicalMinimum = 0x14,
    eUsageMinimum = 0x18,
    eLogicalMaximum = 0x24,
    eUsageMaximum = 0x28,
    ePhysicalMinimum = 0x34,
    ePhysicalMaximum = 0x44,
    eReportSize = 0x74,
    eInput = 0x80,
    eReportID = 0x84,
    eOutput = 0x90,
    eCollection = 0xA0,
    ePush = 0xA4,
    eFeature = 0xB0,
    ePop = 0xB4,
    eEndCollection = 0xC0,
};

char const* collectionName(std::uint32_t value)
{
    static char const* const kNames[] = {"Physical", "Application", "Logical", "Report", "Named Array",
                                         "Usage Switch", "Usage Modifier"};
    if (value < std::size(kNames))
        return kNames[value];
    return value >= 0x80 && value <= 0xFF ? "Vendor defined" : "?invalid?";
}

std::string mainItemFlags(std::uint32_t value)
{
    static char const* const kFlags[] = {", Wrap", ", Nonlinear", ", No Preferred State", ", Null State",
                                         ", Volatile", ", Buffered"};
    std::string text = value & 0x01 ? "Constant, " : "Data, ";
    text += value & 0x02 ? "Variable, " : "Array, ";
    text += value & 0x04 ? "Relative" : "Absolute";
    for (unsigned bit = 3; bit <= 8; ++bit)
        if (value & 1u << bit)
            text += kFlags[bit - 3];
    return text;
}

bool isSigned(std::uint8_t tag)
{
    return tag == eLogicalMinimum || tag == eLogicalMaximum || tag == ePhysicalMinimum || tag == ePhysicalMaximum;
}

}  // namespace

void dumpReportDescriptor(std::uint8_t const* bytes, std::uint32_t length, VendorUsageNames names)
{
    std::putchar('\n');
    int depth = 1;
    std::uint32_t page = 0;
    for (std::uint32_t offset = 0; bytes && offset < length;) {
        const std::uint8_t prefix = bytes[offset];
        const std::uint8_t tag = prefix & 0xFC;
        const unsigned size = (prefix & 0x03) == 3 ? 4 : prefix & 0x03;
        // An item is read only when all its bytes arrived.
        if (length - offset - 1 < size)
            break;
        std::uint32_t value = 0;
        for (unsigned i = 0; i < size; ++i)
            value |= std::uint32_t(bytes[offset + 1 + i]) << 8 * i;
        offset += 1 + size;
        std::int32_t number = static_cast<std::int32_t>(value);
        if (isSigned(tag) && size == 1)
            number = static_cast<std::int8_t>(value);
        else if (isSigned(tag) && size == 2)
            number = static_cast<std::int16_t>(value);

        if (tag == eEndCollection && depth > 0)
            --depth;
        std::printf("%*s", 2 * depth, "");
        char const* name = reportItemName(tag);
        switch (tag) {
        case eUsagePage:
            page = value;
            if (value == kVendorPage)
                std::printf("  %s(VQ HID Page)\n", name);
            else
                std::printf("  %s(0x%02X)\n", name, value);
            break;
        case eUsage:
        case eUsageMinimum:
        case eUsageMaximum:
            if (page != kVendorPage)
                std::printf("  %s(0x%02X)\n", name, value);
            else if (char const* usage = names(value))
                std::printf("  Usage(%s)\n", usage);
            else
                std::printf("  Usage(VQ HID Unknown: 0x%02X)\n", value);
            break;
        case eReportSize: std::printf("  %s (%d)\n", name, number); break;
        case eReportID: std::printf("  %s(0x%02X)\n", name, value); break;
        case eInput:
        case eOutput:
        case eFeature: std::printf("  %s(%s)\n", name, mainItemFlags(value).c_str()); break;
        case eCollection:
            std::printf("  %s(%s)\n", name, collectionName(value));
            ++depth;
            break;
        case ePush:
        case ePop:
        case eEndCollection: std::printf("  %s\n", name); break;
        default:
            if (isSigned(tag))
                std::printf("  %s(%d)\n", name, number);
            else
                std::printf("  %s(%u)\n", name, value);
            break;
        }
    }
    std::putchar('\n');
}

namespace Dump {

void dumpHIDDescriptor(Walk const& walk, View const& d)
{
    header("CLASS_DEVICE (HID)");
    if (!expectMinimumLength(d, "CLASS_DEVICE (HID)", 6))
        return;
    field("bcdHID", "%d.%02x", d.u16(2) >> 8, d.u16(2) & 0xFF);
    field("bCountryCode", "0x%02X", d.u8(4));
    const unsigned count = d.u8(5);
    field("bNumDescriptors", "0x%02X", count);
    if (d.length() < 6 + 3 * count) {
        std::printf("\n*** illegal CLASS_INTERFACE (HID) descriptor (length is %d instead of >= %u)\n", d.length(),
                    6 + 3 * count);
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t type = d.u8(6 + 3 * i);
        const std::uint16_t length = d.u16(7 + 3 * i);
        field("bDescriptorType", "0x%02X", type);
        field("wDescriptorLength", "%d bytes (0x%04X)", length, length);
        if (type != kReportDescriptor || !walk.source)
            continue;
        if (const auto report = walk.source->hidReportDescriptor(walk.interfaceNumber, length))
            dumpReportDescriptor(report->data(), static_cast<std::uint32_t>(report->size()), walk.vendorUsageNames);
        else
            std::printf("*** error retrieving HID report descriptor\n");
    }
}

}  // namespace Dump

}  // namespace VQ::Kestrel2::USB
