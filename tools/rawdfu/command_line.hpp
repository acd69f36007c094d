#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace rawdfu {

struct Options {
    enum Mode : std::uint32_t {
        eModeHelp = 1,
        eModeConvert = 2,  // write a firmware image file
        eModeSource = 3,   // write C source
    };

    Mode mode = eModeConvert;
    std::string input;
    std::string output;
    std::uint16_t vendorId;       // the maker's vendor id unless given
    std::uint16_t productId = 0;  // 0: none given
    std::uint16_t version = 0;    // 0: none given
    std::uint32_t format;         // a FirmwareImage::Format, DFU unless given
    std::uint32_t padSize = 0;    // 0: no padding
    std::string identifier;
    std::string problem;  // what was wrong with a usage error

    Options();
};

// `rawdfu <inFileName> [options]`: each option a separate argument whose
// second character names it ("-usbvendor" is "-u"), values in the next
// argument. False for a usage error; true with eModeHelp when help was asked
// for (also by a value argument "-h...").
bool parseCommandLine(Options& options, int argc, char** argv);

// The usage text; with `help`, the option descriptions and the device names
// that -d takes follow.
void printUsage(std::ostream& out, bool help);

}  // namespace rawdfu
