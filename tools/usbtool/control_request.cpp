#include "usbtool/control_request.hpp"

#include <fmt/ostream.h>

namespace usbtool {

bool sendControlRequest(std::ostream& out, VQ::Kestrel2::USBDevice& device, VQ::Kestrel2::USBDevice::Request& request)
{
    static char const* const kRecipients[] = {"Device ", "Interface ", "Endpoint ", "Other "};
    static char const* const kTypes[] = {"Standard ", "Class ", "Vendor ", "??? "};
    const std::uint8_t type = request.bmRequestType;
    const bool read = type & kDeviceToHost;
    fmt::print(out, "\nUSB {}{}{}0x{:02x} wValue: 0x{:04x} wIndex: 0x{:04x}\n", kRecipients[type & 0x03],
               kTypes[type >> 5 & 0x03], read ? "Read " : "Write ", request.bRequest, request.wValue, request.wIndex);
    const bool transferred = device.controlTransfer(request, 0) == 0;
    if (!transferred) {
        out << "FAILED.";
    } else if (!read) {
        out << "SUCCEEDED.";
    } else if (request.wLength == 0) {
        out << "No data.";
    } else {
        // The whole buffer: bytes the device did not send stay 0.
        for (unsigned i = 0; i < request.wLength; ++i)
            fmt::print(out, " 0x{:02x}{}", request.data[i], (i + 1) % 16 == 0 ? "\n" : "");
    }
    out << '\n';
    return transferred;
}

}  // namespace usbtool
