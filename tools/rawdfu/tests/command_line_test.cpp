/*
 * Checks the parser and the usage text of rawdfu without starting the program. `parse` builds an
 * argv from strings and folds the parser's result and the mode into one `Outcome`, which the tests
 * compare before they look at the filled `Options`. The help test prints into string streams and
 * searches the text for fixed passages.
 */
#include "rawdfu/command_line.hpp"

#include "dfutool/image/firmware_image.hpp"
#include "toolcli/family_options.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace rawdfu {
namespace {

using dfutool::FirmwareImage;
using ::testing::HasSubstr;
using ::testing::Not;

enum class Outcome { eOk, eHelp, eError };

// Takes the arguments by value because argv needs writable characters. The program name goes in
// before any pointer is taken: inserting moves the strings and would leave earlier pointers
// dangling.
Outcome parse(std::vector<std::string> arguments, Options& options)
{
    arguments.insert(arguments.begin(), "rawdfu");
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    if (!parseCommandLine(options, static_cast<int>(argv.size()), argv.data()))
        return Outcome::eError;
    return options.mode == Options::eModeHelp ? Outcome::eHelp : Outcome::eOk;
}

TEST(RawdfuCommandLine, RefusesWhatItCannotUseAndSpotsHelp)
{
    struct Case {
        std::vector<std::string> arguments;
        Outcome outcome;
    };
    // The rows pin the edges: padding starts at 255, so 254 is refused, and 0x1000000 is too
    // large; a vendor id of 0x10000 no longer fits 16 bits. A value argument that starts with "-h"
    // asks for help, while "-x" in the same place is an error.
    const Case cases[] = {
        {{}, Outcome::eError},
        {{"-h"}, Outcome::eHelp},
        {{"-help"}, Outcome::eHelp},
        {{"-x"}, Outcome::eError},
        {{"in.bin", "extra"}, Outcome::eError},
        {{"in.bin", "-z"}, Outcome::eError},
        {{"in.bin", "-"}, Outcome::eError},
        {{"in.bin", "-o"}, Outcome::eError},
        {{"in.bin", "-o", "-h"}, Outcome::eHelp},
        {{"in.bin", "-o", "-x"}, Outcome::eError},
        {{"in.bin", "-u", "0"}, Outcome::eError},
        {{"in.bin", "-u", "0x10000"}, Outcome::eError},
        {{"in.bin", "-d", "0"}, Outcome::eError},
        {{"in.bin", "-d", "no such device"}, Outcome::eError},
        {{"in.bin", "-v", "0"}, Outcome::eError},
        {{"in.bin", "-f", "x"}, Outcome::eError},
        {{"in.bin", "-p", "254"}, Outcome::eError},
        {{"in.bin", "-p", "0x1000000"}, Outcome::eError},
        {{"in.bin", "-p", "255"}, Outcome::eOk},
        {{"in.bin", "-s", "-help"}, Outcome::eHelp},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so that no value or mode carries over from the row before.
        Options options;
        EXPECT_EQ(parse(c.arguments, options), c.outcome) << ::testing::PrintToString(c.arguments);
    }
}

TEST(RawdfuCommandLine, FillsTheOptionsByTheSecondCharacter)
{
    Options defaults;
    ASSERT_EQ(parse({"in.bin"}, defaults), Outcome::eOk);
    EXPECT_EQ(defaults.mode, Options::eModeConvert);
    EXPECT_EQ(defaults.vendorId, FirmwareImage::kMakerVendorId);
    EXPECT_EQ(defaults.format, FirmwareImage::eFormatDFU);

    Options options;
    // Only the second character of an option counts, so the long spellings work like the short
    // ones. 8464 is 0x2110 in decimal, which shows that numbers are taken in both notations, and
    // "-src" takes no value, so "-identifier" after it is an option again.
    ASSERT_EQ(parse({"in.bin", "-usbvendor", "0x1234", "-device", "8464", "-version", "2", "-version", "0x0207",
                     "-format", "sf2r", "-pad2size", "0x100", "-out", "out.sf2r", "-src", "-identifier", "boot"},
                    options),
              Outcome::eOk);
    EXPECT_EQ(options.input, "in.bin");
    EXPECT_EQ(options.vendorId, 0x1234);
    EXPECT_EQ(options.productId, 0x2110);
    EXPECT_EQ(options.version, 0x0207) << "the later value counts";
    EXPECT_EQ(options.format, FirmwareImage::eFormatSF2R);
    EXPECT_EQ(options.padSize, 0x100U);
    EXPECT_EQ(options.output, "out.sf2r");
    EXPECT_EQ(options.mode, Options::eModeSource);
    EXPECT_EQ(options.identifier, "boot");

    // A single letter or a whole word selects the format, in upper or lower case.
    const std::pair<const char*, std::uint32_t> formats[] = {
        {"D", FirmwareImage::eFormatDFU}, {"fpga", FirmwareImage::eFormatFPGA}, {"img", FirmwareImage::eFormatIMG},
        {"Pic", FirmwareImage::eFormatPIC}, {"s", FirmwareImage::eFormatSF2R}};
    for (const auto& [letter, format] : formats) {
        Options withFormat;
        ASSERT_EQ(parse({"in.bin", "-f", letter}, withFormat), Outcome::eOk);
        EXPECT_EQ(withFormat.format, format) << letter;
    }
}

TEST(RawdfuCommandLine, ADeviceNameGivesItsVendorAndApplicationProductId)
{
    Options options;
    // Starts from an id that differs from the maker's, so the check below passes only if the parse
    // has set it.
    options.vendorId = 0x1111;
    ASSERT_EQ(parse({"in.bin", "-d", "pmxm3-61"}, options), Outcome::eOk);
    EXPECT_EQ(options.vendorId, FirmwareImage::kMakerVendorId);
    EXPECT_EQ(options.productId, 0x2110);

    // The same object is parsed into again, and the new product id replaces the old one. The long
    // device name, spaces included, is one argument.
    ASSERT_EQ(parse({"in.bin", "-d", "Plenara Tamsor K88 MK3"}, options), Outcome::eOk);
    EXPECT_EQ(options.productId, 0x2120);
}

TEST(RawdfuCommandLine, HelpListsTheDevicesWithADfuInterface)
{
    std::ostringstream usage;
    printUsage(usage, false);
    EXPECT_THAT(usage.str(), HasSubstr("\n    VQ bin file tool\n    Version " + std::string(toolcli::projectVersion()) + "\n\n"
                                       "    Usage: rawdfu <inFileName> [options]\n\n      options:  -h[elp]\n"));
    // The short usage must stop before the section that `help` adds.
    EXPECT_THAT(usage.str(), Not(HasSubstr("Help:")));

    std::ostringstream help;
    printUsage(help, true);
    const std::string text = help.str();
    EXPECT_THAT(text, HasSubstr("                -i[dentifier] <ident>\n\n    Help:\n\n"));
    char vendor[8];
    // Built from the constant, so the expected text follows its value. "0x", four digits and the
    // terminating null take 7 of the 8 bytes.
    std::snprintf(vendor, sizeof vendor, "0x%04X", FirmwareImage::kMakerVendorId);
    EXPECT_THAT(text, HasSubstr(std::string("     -usbvendor: USB vendor ID to use (default is ") + vendor + ")\n"));
    EXPECT_THAT(text, HasSubstr("                   'Plenara Tamsor K61 MK3', pmxm3-61\n"));
    EXPECT_THAT(text, Not(HasSubstr("'Plenara Knot 4'"))) << "a product without DFU";
    EXPECT_THAT(text, HasSubstr("     -identifier: identifier for image source generation\n\n"
                                " * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n\n"));
}

}  // namespace
}  // namespace rawdfu
