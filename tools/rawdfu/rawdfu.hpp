#pragma once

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
    eSuccess = 0,
    eUsage = -1,  // also after help
    eInputError = -2,
    eOutputError = -4,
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
