#pragma once

#include "dfutool/image/firmware_image.hpp"
#include "kestrel2/usb/usb_device_filter.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dfutool {

enum Action : std::uint8_t {
    eActionNone = 0,
    eActionHelp = 1,
    eActionList = 2,
    eActionWrite = 3,
    eActionRead = 4,
    eActionInfo = 5,
    eActionUSBDescriptors = 6,
    eActionCommand = 7,
    eActionBatch = 8,
    eActionSleep = 9,
};

// One parsed command line or batch line.
struct Options {
    Options();

    Action action = eActionNone;
    // The devices to look for (-d, -v); none: every device of the maker that
    // the device table knows.
    std::optional<VQ::Kestrel2::USBDeviceFilter> deviceFilter;
    // The filter that -d with a number and -v change: DFU, the maker's vendor
    // id, any product.
    VQ::Kestrel2::USBDeviceFilter ownFilter;
    std::string serial;
    std::string path;
    std::uint8_t command = 0;
    std::uint8_t imageIndex = 0;
    std::uint32_t sleepMs = 0;
    bool force = false;
    std::uint32_t format = FirmwareImage::eFormatDFU;
    std::vector<Options> batch;
    std::string problem;  // what was wrong with an invalid line
};

// The command words of -c and the request numbers they stand for.
std::optional<std::uint8_t> commandCode(std::string const& word);

// Parses argv[1..argc-1]; a batch line accepts only the operations of a batch
// file. True when no rule was broken and an action was given. -t sets the
// library's trace level at once.
bool parseCommandLine(Options& options, int argc, char const* const* argv, bool batchLine);

}  // namespace dfutool
