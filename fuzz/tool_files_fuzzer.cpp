// Feeds arbitrary bytes to the readers of the files a user hands the tools:
// VQDFUTool's batch file (every line through its command-line parser, as the
// tool reads a batch before touching a device), VQUSBTool's data file (numbers
// and comments) and a firmware image's suffix (ids, version, checksum; then
// replaced and dropped); and to VQHIDTool's printing of a report's fields, with
// the first line as a report layout text and the rest as the payload of each
// of its reports. Every exception that escapes and every sanitizer report is
// a finding.

#include "dfutool/batch_file.hpp"
#include "dfutool/image/firmware_image.hpp"
#include "dfutool/options.hpp"
#include "hidtool/report_fields.hpp"
#include "usbtool/data_file.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The tools' messages for bad lines go nowhere: formatting them is enough.
class null_buffer final : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void read_batch(const std::string& text)
{
    std::istringstream in(text);
    for (;;) {
        dfutool::Options line;
        if (dfutool::splitBatchLine(line, in, false) == dfutool::eEndOfFile) {
            return;
        }
    }
}

void read_data_file(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::uint8_t> bytes;
    (void)usbtool::readDataFile(in, bytes);
    std::ostringstream out;
    usbtool::writeDataFile(out, bytes.data(), bytes.size());
}

void read_image(const std::uint8_t* data, std::size_t size)
{
    auto image = dfutool::FirmwareImage::create(static_cast<std::uint32_t>(size), dfutool::FirmwareImage::eFormatUnknown);
    image->resize(static_cast<std::uint32_t>(size));
    if (size > 0) {
        std::memcpy(image->data(), data, size);
    }
    if (image->parseSuffix()) {
        std::uint8_t stored[dfutool::kSuffixSize];
        (void)image->checksumMatches();
        (void)image->storedChecksum(stored);
        (void)image->addSuffix(image->format);
        (void)image->dropSuffix();
    }
    (void)image->checksum();
}

void print_report_fields(const std::string& text)
{
    const std::size_t line_end = std::min(text.find('\n'), text.size());
    VQ::Kestrel2::HIDReportLayout layout;
    std::ostringstream out;
    (void)VQ::Kestrel2::HIDReportLayout::parse(layout, std::string_view(text).substr(0, line_end), &out);
    const std::string payload = text.substr(std::min(line_end + 1, text.size()));
    for (const VQ::Kestrel2::HIDReportDescription& report : layout.reports) {
        hidtool::printFields(report, out, reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
    }
    (void)hidtool::ledReportIds(layout);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static null_buffer nothing;
    std::cout.rdbuf(&nothing);
    std::cerr.rdbuf(&nothing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    read_batch(text);
    read_data_file(text);
    read_image(data, size);
    print_report_fields(text);
    return 0;
}
