#pragma once

#include "kestrel2/usb/usb_device.hpp"
#include "kestrel2/usb/usb_device_filter.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace usbtool {

// The largest data stage of a request given on the command line or in a file.
inline constexpr std::uint16_t kMaxDataSize = 1024;

// One parsed command line.
struct Options {
    Options();

    bool help = false;
    bool dumpDescriptors = false;  // -u
    bool test = false;             // -t
    // The devices to use (-d); none: every device of the maker whose product
    // has a DFU filter in the device table.
    std::optional<VQ::Kestrel2::USBDeviceFilter> deviceFilter;
    // Taken for a product id the device table does not know: DFU kind, the
    // maker's vendor id.
    VQ::Kestrel2::USBDeviceFilter ownFilter;
    std::string serial;
    std::string outputFile;
    // The control request of -r or -w; its data pointer is set when it is sent.
    std::optional<VQ::Kestrel2::USBDevice::Request> request;
    // The data of a write request, or the zeroed buffer of a read request.
    std::vector<std::uint8_t> data;
    std::string problem;  // what was wrong with a usage error
};

enum class ParseResult {
    eOk,
    eHelp,
    eUsageError,
    eDataFileError,  // the data file of -w holds something else than bytes (reported)
};

// Parses argv[1..argc-1]. The data file of a write request is read here; its
// outcome is reported on `messages`, as are request types the tool refuses.
ParseResult parseCommandLine(Options& options, int argc, char const* const* argv, std::ostream& messages);

}  // namespace usbtool
