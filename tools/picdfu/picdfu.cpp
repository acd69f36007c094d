#include "picdfu/picdfu.hpp"

#include "dfutool/image/firmware_image.hpp"
#include "dfutool/image/replacing_file.hpp"
#include "gp/init.hpp"
#include "gp/stream/file_stream.hpp"
#include "picdfu/configuration.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/input_file.hpp"
#include "toolcli/open_failure.hpp"
#include "toolcli/usage_error.hpp"
#include "uia/picture.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

namespace picdfu {
namespace {

constexpr const char* kUsage[] = {
    "",
    " * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *",
    "",
    "    VQ IMG BLOB creation tool",
    nullptr,  // "    Version " and the project's version
    "",
    "    Usage: picdfu <inFileName> [outFileName]",
    "                      -h[elp]",
    "",
    "    Input YAML file format:",
    "      bcdDevice: <version of this BLOB>",
    "      idProduct: <USB product ID>",
    "     [idVendor: <USB vendor ID>]",
    "",
    "     [maxSize: <maximum BLOB size> - defaults to none]",
    "     [format: <display data format> - defaults to RGB-565]",
    "     [display: <display ID> - defaults to 0]",
    "",
    "      images: <sequence of image descriptions>",
    "        where <image description> can be",
    "          <image name>                or",
    "          <image name>: <display ID>",
    "",
};

int convert(const std::string& descriptionPath, const std::string& outputPath)
{
    if (const auto unreadable = toolcli::whyUnreadable(descriptionPath)) {
        std::cerr << (unreadable->error == ENOENT ? "Input file not found: '" : "Input file cannot be read: '")
                  << descriptionPath << "' (" << unreadable->reason << ")" << std::endl;
        return eDescriptionNotFound;
    }
    Configuration configuration;
    try {
        std::ifstream description(descriptionPath);
        configuration = YAML::Load(description).as<Configuration>();
    } catch (const std::exception& error) {
        // The YAML library's errors, and a read that fails on the way.
        std::cerr << "Error in input file '" << descriptionPath << "': " << error.what() << std::endl;
        return eInvalidDescription;
    }

    std::vector<Bytes> records;
    std::uint64_t recordBytes = 0;
    for (const auto& entry : configuration.images) {
        VQ::UIA::Picture picture;
        if (!loadPicture(entry.fileName, picture)) {
            // A file that opens but holds no picture has no reason to add.
            const auto unreadable = toolcli::whyUnreadable(entry.fileName);
            std::cerr << "Error reading picture '" << entry.fileName << "'"
                      << (unreadable ? ": " + unreadable->reason : std::string()) << std::endl;
            return ePictureError;
        }
        records.push_back(appendImage(configuration.format, picture, entry.display));
        recordBytes += records.back().size();
        if (!blobSize(configuration.images.size(), recordBytes)) {
            std::cerr << "Error: BLOB does not fit the 32-bit size and offset fields of the image format"
                      << std::endl;
            return eBlobTooLarge;
        }
    }

    Bytes file = composeBlob(static_cast<std::uint8_t>(configuration.bcdDevice), records);
    if (configuration.maxSize != 0 && configuration.maxSize < file.size()) {
        std::cerr << "Error: BLOB does not fit into requested image size (" << file.size() << " vs. "
                  << configuration.maxSize << ")" << std::endl;
        return eBlobTooLarge;
    }
    dfutool::appendSuffix(file, {dfutool::FirmwareImage::eFormatIMG, configuration.bcdDevice,
                                 configuration.idProduct, configuration.idVendor});
    if (!writeFile(outputPath, file))
        return eWriteError;
    return eSuccess;
}

}  // namespace

void printUsage(std::ostream& out)
{
    for (const char* line : kUsage) {
        if (line)
            out << line << '\n';
        else
            out << "    Version " << toolcli::projectVersion() << '\n';
    }
}

std::string defaultOutputName(const std::string& descriptionPath)
{
    std::string output = std::filesystem::path(descriptionPath).replace_extension(".dfu").string();
    if (output == descriptionPath)
        output += ".dfu";
    return output;
}

bool loadPicture(const std::string& path, VQ::UIA::Picture& picture)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    VQ::GP::FileStream stream(file, VQ::GP::IStorage::eModeRead, false);  // closes the file
    if (picture.loadBMP(stream))
        return true;
    stream.storage()->seek64(0, VQ::GP::IStorage::eOriginBegin);
    return picture.load(stream, 0, false);
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    const auto outcome = dfutool::replaceFile(
        path, [&](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
    if (outcome.result == dfutool::ReplaceResult::eReplaced)
        return true;
    std::cerr << "Error writing output file '" << path << "'";
    if (outcome.result == dfutool::ReplaceResult::eCannotCreate)
        std::cerr << ": " << toolcli::openFailureReason(outcome.error);
    std::cerr << std::endl;
    return false;
}

namespace {

// What is wrong with the arguments; empty for help.
std::string usageProblem(int argc, char** argv)
{
    if (argc < 2)
        return "no input file given";
    if (argv[1][0] == '-')
        return argv[1][1] == 'h' || std::string_view(argv[1]) == "--help" ? "" : toolcli::unknownOption(argv[1]);
    return toolcli::strayArgument(argv[3]);
}

}  // namespace

int run(int argc, char** argv)
{
    if (toolcli::printVersionIfAsked(argc, argv, "picdfu", std::cout))
        return eSuccess;
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        toolcli::reportUsageError(std::cerr, usageProblem(argc, argv));
        printUsage(std::cout);
        return eUsageError;
    }
    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqit", "picdfu");
    const std::string descriptionPath = argv[1];
    const int result = convert(descriptionPath, argc == 3 ? argv[2] : defaultOutputName(descriptionPath));
    VQ::GP::deInit();
    return result;
}

}  // namespace picdfu
