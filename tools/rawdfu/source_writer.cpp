/*
 * Turns an image into a C define for its version and a byte array with its contents. `namesFor`
 * settles the name parts from the identifier, the format and the product, `versionText` picks the
 * notation of the number, and `printSource` joins them and prints the bytes. `writeSource` sends
 * that text to standard output or collects it in memory and replaces a file with it.
 */
#include "rawdfu/source_writer.hpp"

#include "dfutool/image/firmware_image.hpp"
#include "dfutool/image/replacing_file.hpp"
#include "toolcli/open_failure.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iostream>
#include <sstream>

namespace rawdfu {
namespace {

using dfutool::FirmwareImage;

struct ProductNames {
    std::uint16_t productId;
    const char* shortName;
    const char* longName;
};

// The short and long names that the define and the array take for the
// maker's products in application mode.
constexpr std::array<ProductNames, 3> kProductNames = {{
    {0x2100, "TAMK3", "TamsorVOV3"},
    {0x2110, "TAMK3", "TamsorVOV3"},
    {0x2120, "TAMK3", "TamsorVOV3"},
}};

// Null for a product outside the table; otherwise a pointer into the constant table, which the
// caller must not free.
const ProductNames* productNames(std::uint16_t productId)
{
    const auto found = std::find_if(kProductNames.begin(), kProductNames.end(),
                                    [&](const ProductNames& names) { return names.productId == productId; });
    return found == kProductNames.end() ? nullptr : &*found;
}

// The four parts that the define's and the array's names are built from.
struct Names {
    // Empty or ending in '_', since "VERSION_" follows it directly.
    std::string prefix;
    std::string shortName;
    std::string longName;
    // Follows the product part with nothing between, as in "TamsorVOV3boot".
    std::string arraySuffix;
};

// An identifier overrules the format: "boot" gives the prefix "BOOT_" and the array suffix "boot".
// The product names are filled in last, so for product 0x2110 "TAMK3" replaces the "FW" of a raw
// binary.
Names namesFor(const FirmwareImage& image, const std::string& identifier)
{
    Names names;
    if (!identifier.empty()) {
        names.prefix = identifier + "_";
        // `toupper` is undefined for negative values other than EOF, so each letter passes as an
        // unsigned char.
        std::transform(names.prefix.begin(), names.prefix.end(), names.prefix.begin(),
                       [](unsigned char letter) { return static_cast<char>(std::toupper(letter)); });
        names.arraySuffix = identifier;
    } else {
        switch (image.format) {
        case FirmwareImage::eFormatDFU:
            names.prefix = "FW_";
            break;
        case FirmwareImage::eFormatFPGA:
            names = {"FPGA_", "", "", "FPGA"};
            break;
        case FirmwareImage::eFormatPIC:
            names = {"PIC_", "", "", "PIC"};
            break;
        case FirmwareImage::eFormatSF2R:
            names = {"SF2R_", "", "", "SF2R"};
            break;
        case FirmwareImage::eFormatIMG:
            names = {"IMG_", "", "", "IMG"};
            break;
        default:  // a raw binary
            names = {"", "FW", "", "FW"};
            break;
        }
    }
    if (const auto* product = productNames(image.productId)) {
        names.shortName = product->shortName;
        names.longName = product->longName;
    }
    return names;
}

// Version 0x0207 reads "0x207" outside the DFU format. Within it, product 0x1340 lies in the
// decimal range and gives "519", while product 0x2410, or no product id at all, gives "0x0207".
std::string versionText(const FirmwareImage& image)
{
    if (image.format != FirmwareImage::eFormatDFU)
        return fmt::format("0x{:x}", image.version);
    if (image.productId >= 1 && image.productId <= 0x13FF)
        return fmt::format("{}", image.version);
    return fmt::format("0x{:04x}", image.version);
}

}  // namespace

bool printSource(std::ostream& out, const FirmwareImage& image, const std::string& identifier)
{
    const Names names = namesFor(image, identifier);
    out << "#define " << names.prefix << "VERSION_";
    if (!names.shortName.empty())
        out << names.shortName;
    else if (image.productId != 0)
        out << fmt::format("fw{:04x}", image.productId);
    else
        out << "unknown";
    out << ' ' << versionText(image) << '\n';

    out << "const unsigned char ";
    if (!names.longName.empty())
        out << names.longName;
    else if (image.productId != 0)  // "fw" first, as in the define: a C name starts with no digit
        out << "fw" << (image.vendorId != 0 ? fmt::format("{:04x}_", image.vendorId) : "")
            << fmt::format("{:04x}", image.productId);
    else
        out << "image";
    // The length includes a suffix when there is one: 20 bytes with a suffix of 16 declare an
    // array of 4.
    const std::uint32_t count = image.length() - (image.hasSuffix() ? dfutool::kSuffixSize : 0);
    out << names.arraySuffix << '[' << count << "] = {\n";

    for (std::uint32_t index = 0; index < count; ++index) {
        // A row holds 16 values, and the last value ends its row early and takes no comma. 17
        // bytes thus give one full row, which keeps its trailing ", ", and a row with a single
        // value.
        const bool last = index + 1 == count;
        out << fmt::format("0x{:02x}", image.data()[index]) << (last ? "" : ", ");
        if (last || index % 16 == 15)
            out << '\n';
    }
    out << "};\n";
    return out.good();
}

bool writeSource(const std::string& path, const FirmwareImage& image, const std::string& identifier)
{
    if (path.empty())
        return printSource(std::cout, image, identifier);
    // The whole text exists before the file is touched, so one `fwrite` writes it and its count
    // alone tells whether everything went out.
    std::ostringstream text;
    printSource(text, image, identifier);
    const std::string bytes = text.str();
    const auto outcome = dfutool::replaceFile(
        path, [&](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
    if (outcome.result == dfutool::ReplaceResult::eCannotCreate) {
        std::cerr << "-> ERROR: failed to open '" << path << "' for writing. ("
                  << toolcli::openFailureReason(outcome.error) << ")" << std::endl;
        return false;
    }
    if (outcome.result == dfutool::ReplaceResult::eCannotWrite) {
        std::cerr << "-> ERROR: failed to write '" << path << "'." << std::endl;
        return false;
    }
    return true;
}

}  // namespace rawdfu
