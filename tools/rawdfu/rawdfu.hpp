#pragma once

#include "toolcli/exit_codes.hpp"

#include <cstdint>
#include <string>

namespace dfutool {
class FirmwareImage;
}

// rawdfu: stamps a raw binary or firmware image file with ids and version and
// writes it as a firmware image file or as C source.
namespace rawdfu {

// The values `run` returns; the exit status is their low 8 bits.
enum Result : int {
    eSuccess = toolcli::eExitSuccess,
    eUsage = toolcli::eExitUsage,  // also after help
    // The input cannot be read or the output cannot be written.
    eFailed = toolcli::eExitFailed,
};

// The input's file name (after its last '/') up to its last '.', "outfile"
// when nothing is left, with the format's extension; the extension is added
// once more when the result would name the input itself.
std::string defaultOutputName(const std::string& input, std::uint32_t format);

// Replaces the file at `path` by the image's bytes; false, with a message on
// standard error, when that fails (an existing file then stays).
bool writeImageFile(const std::string& path, const dfutool::FirmwareImage& image);

// The whole program.
int run(int argc, char** argv);

}  // namespace rawdfu
