#include "usbtool/device_report.hpp"

#include "kestrel2/usb/dump/descriptor_names.hpp"

#include <fmt/ostream.h>

namespace usbtool {

void printDeviceInfo(std::ostream& out, VQ::Kestrel2::USBDeviceInfo const& info)
{
    fmt::print(out, "0x{:04x} - 0x{:04x}\n", info.vendorId, info.productId);
    out << info.manufacturer << '\n' << info.product << '\n' << info.serialNumber << '\n';
    out << "Firmware Rev. ";
    if (info.version <= 0xFF)
        out << info.version << ", ";
    // The low digits as characters, so that a digit above 9 shows as such.
    fmt::print(out, "0x{:04x}, {}.{}.{}\n", info.version, info.version >> 8, char('0' + (info.version >> 4 & 0x0F)),
               char('0' + (info.version & 0x0F)));
}

void checkBCDVersion(std::ostream& out, std::uint16_t version)
{
    const bool valid = (version & 0x0F) <= 9 && (version >> 4 & 0x0F) <= 9;
    out << "BCD Firmware Version: " << (valid ? "succeeded" : "*** FAILED (invalid format) ***") << '\n';
}

char const* vendorUsageName(std::uint32_t usage)
{
    switch (usage) {
    case 0x21: return "Pad Data";
    case 0xFF: return "Padding";
    default: break;
    }
    char const* name = VQ::Kestrel2::USB::vendorUsageName(usage);
    return name ? name : VQ::Kestrel2::USB::vendorUsageName(0);
}

}  // namespace usbtool
