#pragma once

#include <iosfwd>
#include <string>

namespace dfutool {
class FirmwareImage;
}

// The image as C source: a version define and a byte array, for building the
// image into another program. The suffix of an image file is left out.
namespace rawdfu {

// Writes the text; true unless the stream went bad.
bool printSource(std::ostream& out, const dfutool::FirmwareImage& image, const std::string& identifier);

// Writes the text to standard output when `path` is empty, otherwise into
// a complete new file at `path`; false, with a message on standard error,
// when that file cannot be written.
bool writeSource(const std::string& path, const dfutool::FirmwareImage& image, const std::string& identifier);

}  // namespace rawdfu
