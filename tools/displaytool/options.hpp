#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"

#include <cstdint>
#include <string>

namespace displaytool {

enum Command : std::uint32_t {
    None = 0,
    Help = 1,
    Info = 2,
    Write = 3,
    SetFormat = 4,
    SetBacklight = 5,
    SetContrast = 6,
    RunLua = 7,
};

inline constexpr std::uint8_t kNoDataFormat = 0xFF;

// What the command line asks for; every device of a run sees the same.
struct Options {
    Command command = None;
    // Not owned; null selects every device whose table entry has a display.
    VQ::Kestrel2::USBDeviceFilter const* deviceFilter = nullptr;
    std::string serial;
    // Picture or segment-text file (-w) or Lua script (-l).
    std::string fileName;
    // Level of -b and -c, or the number of animation steps of -a.
    std::uint32_t value = 0;
    std::uint32_t displayIndex = 0;
    // 'l', 'r', 'u' or 'd'; 0 without animation.
    char direction = 0;
    std::uint8_t dataFormat = kNoDataFormat;
    // What was wrong with an invalid command line.
    std::string problem;
};

}  // namespace displaytool
