#pragma once

#include "kestrel2/display/data_format.hpp"

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <string>
#include <vector>

namespace picdfu {

struct ImageEntry {
    std::string fileName;  // opened as given, relative to the working directory
    std::uint8_t display = 0;
};

// The YAML description of an IMG file, with its defaults.
struct Configuration {
    std::uint16_t bcdDevice = 0xFFFF;  // required
    std::uint16_t idProduct = 0xFFFF;  // required
    std::uint16_t idVendor;            // the maker's vendor id
    std::uint32_t maxSize = 0;         // largest BLOB; 0: no limit
    VQ::Kestrel2::Display::DataFormat format = VQ::Kestrel2::Display::kRGB565;
    std::vector<ImageEntry> images;  // required

    Configuration();
};

}  // namespace picdfu

namespace YAML {

// The display data formats a description may name ("RGB-565", ...): exact,
// case-sensitive names; the mono and custom formats have none.
template <>
struct convert<VQ::Kestrel2::Display::DataFormat> {
    static bool decode(const Node& node, VQ::Kestrel2::Display::DataFormat& format);
};

// Reads a description: `images`, `bcdDevice` and `idProduct` are required;
// `idVendor`, `maxSize`, `format` and `display` (the display id of images
// that name none) are optional. An image is a file name, or a map whose first
// entry maps the file name to its display id (low 8 bits). Numbers are
// decimal, hexadecimal with "0x" or octal with "0" and must fit their field.
template <>
struct convert<picdfu::Configuration> {
    static bool decode(const Node& node, picdfu::Configuration& configuration);
};

}  // namespace YAML
