/*
 * Turns a command line into an address window, fills an image of that window from the hex text and
 * writes it out as a binary. run drives the steps in a fixed order: options are collected first
 * and judged afterwards, then the input is opened, the window computed and bounded, the image
 * allocated and the records read. The output is touched only after every record was accepted, so a
 * bad input leaves an existing binary alone. Command line mistakes go through usageError, which
 * puts the message on stderr and the usage on stdout.
 */
#include "hex2bin/hex2bin.hpp"

#include "dfutool/image/replacing_file.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/open_failure.hpp"
#include "toolcli/usage_error.hpp"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace hex2bin {
namespace {

constexpr const char* kStars = " * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n\n";

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// What parseOptions found, not yet judged. The char pointers refer to the argument strings
// themselves, so those must outlive this object.
struct Options {
    const char* input = nullptr;
    const char* output = nullptr;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;  // 0: the input's size plus the offset
    bool help = false;
    // The text parseAddress refused; a later bad number replaces an earlier one.
    const char* invalidNumber = nullptr;
    std::string problem;  // an unknown option, a missing value or a stray word
};

// "0x" (or "0X") and one to eight hexadecimal digits, or the digits alone.
std::optional<std::uint32_t> parseAddress(const char* text)
{
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    const std::size_t count = std::strlen(text);
    // Eight digits are what 32 bits hold, so hexValue cannot shift any out. A bare "0x" has no
    // digits left here and is refused. The digits are hexadecimal even without the prefix: "400"
    // is 0x400.
    if (count == 0 || count > 8)
        return std::nullopt;
    return hexValue(text, count);
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    optind = 0;  // a fresh scan on every call
    opterr = 0;  // what was wrong is said in the family's words
    // No long options: getopt_long only so that "--offset" is refused whole.
    static const option kNoLongOptions[] = {{nullptr, 0, nullptr, 0}};
    // The leading ':' in the option letters makes getopt_long return ':' for a missing value,
    // which sets it apart from the '?' of an unknown option.
    for (int letter; (letter = getopt_long(argc, argv, ":b:x:o:l:h", kNoLongOptions, nullptr)) != -1;) {
        switch (letter) {
        case 'h':
            // Returning at once lets help win over mistakes before or after it.
            options.help = true;
            return options;
        case 'x':
            options.input = optarg;
            break;
        case 'b':
            options.output = optarg;
            break;
        case 'o':
        case 'l': {
            const auto value = parseAddress(optarg);
            // A bad number is only remembered, so the scan goes on and run can report a missing
            // file name ahead of it.
            if (!value) {
                options.invalidNumber = optarg;
                break;
            }
            (letter == 'o' ? options.offset : options.length) = *value;
            break;
        }
        case ':':
            toolcli::keepFirstProblem(options.problem, toolcli::missingValue(std::string{'-', char(optopt)}));
            break;
        default:  // '?': a letter getopt does not know, or a long option
            // optopt is 0 for an unknown long option; the word just scanned, at optind - 1, is
            // then quoted whole.
            toolcli::keepFirstProblem(options.problem, toolcli::unknownOption(
                                                           optopt != 0 ? std::string{'-', char(optopt)}
                                                                       : std::string(argv[optind - 1])));
            break;
        }
    }
    if (optind < argc)  // getopt has moved the words that are no options to the end
        toolcli::keepFirstProblem(options.problem, toolcli::strayArgument(argv[optind]));
    return options;
}

int usageError(const char* message)
{
    std::fputs(message, stderr);
    printUsage(stdout);
    return eUsageError;
}

// The input's size in bytes, the file positioned at its start again.
std::uint64_t inputSize(std::FILE* file)
{
    // An input that cannot seek, such as a pipe, counts as 0 bytes; without a length the window
    // then ends at its own offset and is empty.
    if (fseeko(file, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ftello(file);
    std::rewind(file);
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

// The output only ever holds a complete binary: an existing file stays as it
// was when the new one cannot be written.
int writeOutput(const char* path, const Image& image)
{
    std::puts("writing to bin file");
    const auto& bytes = image.bytes();
    // The callback reports whether all bytes went out. For an empty window that is 0 == 0, so an
    // empty file counts as written.
    const auto outcome = dfutool::replaceFile(path, [&](std::FILE* output) {
        return std::fwrite(bytes.data(), 1, bytes.size(), output) == bytes.size();
    });
    if (outcome.result == dfutool::ReplaceResult::eCannotCreate) {
        std::fprintf(stderr, "ERROR: failed to open %s: %s\n", path, toolcli::openFailureReason(outcome.error).c_str());
        return eOutputError;
    }
    if (outcome.result == dfutool::ReplaceResult::eCannotWrite) {
        std::fprintf(stderr, "ERROR: failed to write %s\n", path);
        return eOutputError;
    }
    return eSuccess;
}

// A folder opens for reading but has no text to read.
bool isFolder(std::FILE* file)
{
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

void printUsage(std::FILE* out)
{
    std::fputs(kStars, out);
    std::fputs("VQ hex to binary file converter\n\n", out);
    std::fputs("Version ", out);
    const std::string_view version = toolcli::projectVersion();
    // A string_view need not end in a null character, so the version is written by its length.
    std::fwrite(version.data(), 1, version.size(), out);
    std::fputs("\n\n", out);
    std::fputs("Usage: VQHex2bin [OPTIONS] <parameter>\n\n", out);
    std::fputs("\t opt.\t| parameter\t| description\t\n", out);
    std::fputs("\t---------------------------------------------------------\n", out);
    std::fputs("\t -x \t| <hex_file>\t| input file (intel HEX format)\t\n", out);
    std::fputs("\t -b \t| <bin_file>\t| output file (binary)\t\n", out);
    std::fputs("\t -o \t| <offset_addr>\t| offset address of binary\t\n", out);
    std::fputs("\t -l \t| <file_len>\t| length of the binary\t\n", out);
    std::fputs("\t -h \t| \t-\t| print usage (this message)\n", out);
    std::fputs("\nExample: VQhex2bin -x firmware_v2.hex -b firmware_v2.bin -o 0x400 -l 0x4000\n", out);
    std::fputs(" (convert firmware_v2 hex file to binary with offset 0x400 and length 0x4000)\n\n", out);
    std::fputs(kStars, out);
}

int run(int argc, char** argv)
{
    if (toolcli::printVersionIfAsked(argc, argv, "VQHex2bin", std::cout))
        return eSuccess;
    auto arguments = toolcli::withShortHelp(argc, argv);
    const Options options = parseOptions(argc, arguments.data());
    // The order of these checks decides which message appears when several apply: help, a
    // malformed option, no output, no input, then a bad number.
    if (options.help) {
        printUsage(stdout);
        return eSuccess;
    }
    if (!options.problem.empty())
        return usageError((options.problem + '\n').c_str());
    if (!options.output)
        return usageError("\nERROR: no binary output file selected!\n\n");
    if (!options.input)
        return usageError("\nERROR: no intel hex input file selected!\n\n");
    if (options.invalidNumber) {
        const std::string message = std::string("\nERROR: invalid number '") + options.invalidNumber + "'!\n\n";
        return usageError(message.c_str());
    }

    File input(std::fopen(options.input, "r"));
    // On Linux fopen can open a folder for reading, so that case is given the error code a refused
    // open would have left. errno is read before another call can change it.
    const int openError = !input ? errno : isFolder(input.get()) ? EISDIR : 0;
    if (openError != 0) {
        std::fprintf(stderr, "ERR: unable to read input file (%s): %s\n", options.input,
                     toolcli::openFailureReason(openError).c_str());
        return eUsageError;
    }
    // The length is the end address of the window, not a byte count: offset 0x400 and length
    // 0x4000 give 0x3C00 bytes. A length of 0 on the command line acts like none.
    std::uint32_t end = options.length;
    if (end == 0) {
        // The sum is formed in 64 bits so that a high offset cannot wrap it, then capped at the
        // largest 32-bit end.
        const std::uint64_t computed = inputSize(input.get()) + options.offset;
        end = computed > 0xFFFFFFFFU ? 0xFFFFFFFFU : static_cast<std::uint32_t>(computed);
        std::printf("computed length: %u\n", end);
    }
    // The window is bounded before anything is allocated.
    if (end > options.offset && end - options.offset > kMaxWindowSize) {
        std::fprintf(stderr, "ERROR: the binary of %u bytes exceeds the limit of %u bytes\n", end - options.offset,
                     kMaxWindowSize);
        return eUsageError;
    }

    // The optional lets the image be constructed inside the try block and still be there after it.
    std::optional<Image> image;
    try {
        image.emplace(options.offset, end);
    } catch (const std::bad_alloc&) {
        return eUsageError;
    }
    // Static because the stream uses this buffer until it is closed, which happens as run returns.
    static char inputBuffer[1 << 16];
    std::setvbuf(input.get(), inputBuffer, _IOFBF, sizeof inputBuffer);
    const Result result = readHexFile(input.get(), *image, stderr);
    // Leaving here skips writeOutput, so the output path is not touched after a record error.
    if (result != eSuccess)
        return result;
    return writeOutput(options.output, *image);
}

}  // namespace hex2bin
