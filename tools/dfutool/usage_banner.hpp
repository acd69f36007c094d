#pragma once

#include <string>

namespace dfutool {

// The line that opens and closes the usage texts of the DFU and bootloader
// tools: 35 times a blank and an asterisk.
inline std::string usageBanner()
{
    std::string line;
    for (int i = 0; i < 35; ++i)
        line += " *";
    return line;
}

}  // namespace dfutool
