/*
 * Carries one conversion from the arguments to the output. `run` parses the options, brackets the
 * work with the set-up and tear-down of VQ::GP, and calls `stampAndWrite`, which loads the image,
 * overrides its ids and version and hands it to `writeSource` or to `convert`. `convert` pads,
 * adds the suffix and lets `writeImageFile` replace the target. Failures travel back as return
 * values and end as a `Result` code.
 */
#include "rawdfu/rawdfu.hpp"

#include "dfutool/image/firmware_image.hpp"
#include "dfutool/image/replacing_file.hpp"
#include "gp/init.hpp"
#include "rawdfu/command_line.hpp"
#include "rawdfu/source_writer.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/open_failure.hpp"
#include "toolcli/usage_error.hpp"

#include <fmt/format.h>

#include <iostream>

namespace rawdfu {
namespace {

using dfutool::FirmwareImage;

int convert(const Options& options, FirmwareImage& image)
{
    const std::string output =
        options.output.empty() ? defaultOutputName(options.input, options.format) : options.output;
    std::cerr << "\nConverting '" << options.input << "' to ";
    FirmwareImage::formatName(std::cerr, options.format);
    std::cerr << fmt::format(" file for VID 0x{:04x} PID 0x{:04x} v{}", image.vendorId, image.productId,
                             image.version)
              << std::endl;

    // The old suffix goes first, or the padding would land behind it and its 16 bytes would count
    // towards the length. A 40-byte payload then grows to 256 for a pad size of 0x100; a payload
    // longer than the pad size is not cut.
    if (options.padSize != 0) {
        image.dropSuffix();
        if (image.length() < options.padSize) {
            std::cerr << "Padding to size of " << options.padSize << " bytes" << std::endl;
            image.resize(options.padSize);
        }
    }
    // Replaces a suffix the input still carries; the formats of the command
    // line are all suffix formats.
    image.addSuffix(options.format);
    const bool written = writeImageFile(output, image);
    if (written)
        std::cerr << "Result written to file " << output << std::endl;
    std::cerr << std::endl;
    return written ? eSuccess : eFailed;
}

// Reads and stamps the image, then writes it.
int stampAndWrite(const Options& options)
{
    std::unique_ptr<FirmwareImage> image;
    if (!FirmwareImage::readFile(options.input, image, FirmwareImage::eFormatBIN))
        return eFailed;
    // The vendor id counts only together with a product id: `-u` without `-d` leaves both ids as
    // they were read.
    if (options.productId != 0) {
        image->vendorId = options.vendorId;
        image->productId = options.productId;
    }
    if (options.version != 0)
        image->version = options.version;

    if (options.mode == Options::eModeSource)
        return writeSource(options.output, *image, options.identifier) ? eSuccess : eFailed;
    return convert(options, *image);
}

}  // namespace

std::string defaultOutputName(const std::string& input, std::uint32_t format)
{
    // Without a '/' the search gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    std::string name = input.substr(input.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    if (name.empty())
        name = "outfile";
    name += FirmwareImage::formatExtension(format);
    // "fw.dfu" would come out as "fw.dfu" again and becomes "fw.dfu.dfu"; "dir/fw.dfu" differs
    // from its result "fw.dfu" and gets no second extension.
    if (name == input)
        name += FirmwareImage::formatExtension(format);
    return name;
}

bool writeImageFile(const std::string& path, const FirmwareImage& image)
{
    const auto outcome = dfutool::replaceFile(path, [&](std::FILE* file) { return image.writeFile(file); });
    if (outcome.result == dfutool::ReplaceResult::eCannotCreate)
        std::cerr << toolcli::failedToOpen(path, outcome.error) << std::endl;
    else if (outcome.result == dfutool::ReplaceResult::eCannotWrite)
        std::cerr << "-> ERROR: failed to write '" << path << "'." << std::endl;
    return outcome.result == dfutool::ReplaceResult::eReplaced;
}

int run(int argc, char** argv)
{
    if (toolcli::printVersionIfAsked(argc, argv, "rawdfu", std::cout))
        return eSuccess;
    auto arguments = toolcli::withShortHelp(argc, argv);
    Options options;
    if (!parseCommandLine(options, argc, arguments.data()) || options.mode == Options::eModeHelp) {
        toolcli::reportUsageError(std::cerr, options.problem);
        printUsage(std::cout, options.mode == Options::eModeHelp);
        return eUsage;
    }
    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqbd", "rawdfu");
    // Kept in a variable so that `deInit` runs before the return, after a failure too.
    const int result = stampAndWrite(options);
    VQ::GP::deInit();
    return result;
}

}  // namespace rawdfu
