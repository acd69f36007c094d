/*
 * Turns a YAML description into a Configuration through yaml-cpp's convert templates. The decoder
 * for the whole description checks the images list, reads the single values through two small
 * helpers and then decodes the images one by one. A failure is reported by returning false,
 * without saying which key caused it.
 */
#include "picdfu/configuration.hpp"

#include "dfutool/image/firmware_image.hpp"

#include <map>
#include <string>

namespace picdfu {

// The other defaults stand in the class; setting this one here keeps the firmware image header out
// of configuration.hpp.
Configuration::Configuration() : idVendor(dfutool::FirmwareImage::kMakerVendorId) {}

}  // namespace picdfu

namespace YAML {
namespace {

using VQ::Kestrel2::Display::DataFormat;

const std::map<std::string, DataFormat>& formatNames()
{
    using namespace VQ::Kestrel2::Display;
    // Built once, on the first call. The plain RGB-8 and BGR-8 names stand for the formats with an
    // unused X byte.
    static const std::map<std::string, DataFormat> names = {
        {"RGB-8", kXRGB8},         {"ARGB-8", kARGB8},          {"RGBA-8", kRGBA8},   {"BGR-8", kXBGR8},
        {"ABGR-8", kABGR8},        {"BGRA-8", kBGRA8},          {"RGB-5R", kRGB5R},   {"RGB-5L", kRGB5L},
        {"ARGB-5", kARGB5},        {"RGBA-5", kRGBA5},          {"BGR-5R", kBGR5R},   {"BGR-5L", kBGR5L},
        {"ABGR-5", kABGR5},        {"BGRA-5", kBGRA5},          {"RGB-565", kRGB565}, {"BGR-565", kBGR565},
        {"RGB-8-RLE", kRGB8RLE},   {"RGB-565-RLE", kRGB565RLE}, {"BGR-565-RLE", kBGR565RLE},
    };
    return names;
}

// Converts the value at `key` when it is present; false when it cannot be.
template <class T>
bool decodeOptional(const Node& map, const char* key, T& value)
{
    // A missing key leaves the value as it was, which is how defaults survive. A key that is
    // present without a value is not missing, and its conversion to a number fails.
    const Node node = map[key];
    return !node || convert<T>::decode(node, value);
}

template <class T>
bool decodeRequired(const Node& map, const char* key, T& value)
{
    const Node node = map[key];
    return node && convert<T>::decode(node, value);
}

bool decodeImage(const Node& node, std::uint8_t defaultDisplay, picdfu::ImageEntry& entry)
{
    if (node.IsScalar()) {
        entry = {node.Scalar(), defaultDisplay};
        return true;
    }
    // The size has to be checked before begin() is dereferenced below.
    if (!node.IsMap() || node.size() == 0)
        return false;
    const auto first = node.begin();
    std::uint32_t display = 0;
    if (!first->first.IsScalar() || !convert<std::uint32_t>::decode(first->second, display))
        return false;
    // Further entries of the map are ignored. The display id is read as a 32-bit number and then
    // cut, so 257 becomes 1.
    entry = {first->first.Scalar(), static_cast<std::uint8_t>(display)};
    return true;
}

}  // namespace

bool convert<DataFormat>::decode(const Node& node, DataFormat& format)
{
    if (!node.IsScalar())
        return false;
    const auto& names = formatNames();
    const auto found = names.find(node.Scalar());
    if (found == names.end())
        return false;
    format = found->second;
    return true;
}

bool convert<picdfu::Configuration>::decode(const Node& node, picdfu::Configuration& configuration)
{
    if (!node.IsMap())
        return false;
    // An empty list is accepted and yields no images; a single file name outside a list is not.
    const Node images = node["images"];
    if (!images || !images.IsSequence())
        return false;
    std::uint8_t display = 0;
    // Evaluation stops at the first failure, so after false the configuration may be partly filled
    // and should not be used.
    if (!decodeRequired(node, "bcdDevice", configuration.bcdDevice)
        || !decodeRequired(node, "idProduct", configuration.idProduct)
        || !decodeOptional(node, "idVendor", configuration.idVendor)
        || !decodeOptional(node, "maxSize", configuration.maxSize)
        || !decodeOptional(node, "format", configuration.format) || !decodeOptional(node, "display", display))
        return false;
    // Entries are appended to what images already holds, so the caller passes a fresh
    // configuration. The default display has been read by now, wherever its key stands in the
    // file.
    for (const Node& element : images) {
        picdfu::ImageEntry entry;
        if (!decodeImage(element, display, entry))
            return false;
        configuration.images.push_back(std::move(entry));
    }
    return true;
}

}  // namespace YAML
