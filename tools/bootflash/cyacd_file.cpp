#include "bootflash/cyacd_file.hpp"

#include "bootflash/result_codes.hpp"

#include <iostream>

namespace bootflash {

namespace {

constexpr std::size_t kMinimumRowLine = 7;
constexpr std::size_t kRowOverhead = 6;  // array id, row number, data length, checksum
constexpr std::size_t kHeaderBytes = 5;

int hexDigit(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}

// The digit pairs of `text` from `offset`; false (with a report) at the
// first character that is not a hexadecimal digit.
bool hexBytes(std::string const& text, std::size_t offset, unsigned lineNumber, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    for (std::size_t i = offset; i + 1 < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            const char bad = high < 0 ? text[i] : text[i + 1];
            std::cerr << "ERROR: line " << lineNumber << " of the bootloadable file holds '" << bad
                      << "', which is not a hexadecimal digit" << std::endl;
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

bool allHexDigits(std::string const& text, std::size_t offset)
{
    for (std::size_t i = offset; i < text.size(); ++i) {
        if (hexDigit(text[i]) < 0)
            return false;
    }
    return true;
}

std::size_t hexValue(std::string const& text, std::size_t offset, std::size_t digits)
{
    std::size_t value = 0;
    for (std::size_t i = offset; i < offset + digits; ++i)
        value = value << 4 | static_cast<std::size_t>(hexDigit(text[i]));
    return value;
}

// ':', then array id, row number, data length, data and checksum in digit
// pairs: the data length; nothing for another line.
std::optional<std::size_t> rowDataLength(std::string const& line)
{
    constexpr std::size_t kLengthOffset = 1 + 2 * 3;
    if (line.size() < 1 + 2 * kRowOverhead || line[0] != ':' || !allHexDigits(line, 1))
        return std::nullopt;
    const std::size_t length = hexValue(line, kLengthOffset, 4);
    if (line.size() != 1 + 2 * (kRowOverhead + length))
        return std::nullopt;
    return length;
}

}  // namespace

std::optional<std::uint64_t> checkBootloadable(std::string const& path, std::ostream& errors)
{
    CyacdFile file;
    std::string line;
    if (!file.open(path) || file.readLine(line) != eSuccess) {
        errors << "-> ERROR: '" << path << "' is empty." << std::endl;
        return std::nullopt;
    }
    const auto refuse = [&](unsigned lineNumber) {
        errors << "-> ERROR: '" << path << "' is no bootloadable file (line " << lineNumber << ")." << std::endl;
        return std::nullopt;
    };
    if (line.size() < 2 * kHeaderBytes || line.size() % 2 != 0 || !allHexDigits(line, 0))
        return refuse(file.lineNumber());
    unsigned rows = 0;
    std::uint64_t bytes = 0;
    while (file.readLine(line) == eSuccess) {
        const auto length = rowDataLength(line);
        if (!length)
            return refuse(file.lineNumber());
        bytes += *length;
        ++rows;
    }
    if (rows == 0) {
        errors << "-> ERROR: '" << path << "' holds no flash rows." << std::endl;
        return std::nullopt;
    }
    return bytes;
}

bool CyacdFile::open(std::string const& path)
{
    in_.open(path);
    lineNumber_ = 0;
    return in_.is_open();
}

int CyacdFile::readLine(std::string& line)
{
    if (!in_.is_open())
        return eFileError;
    char buffer[kMaxLineLength + 1];
    in_.getline(buffer, sizeof buffer);
    const std::streamsize count = in_.gcount();
    if (count == 0 && !in_)
        return eEndOfFile;
    // A line cut at the limit goes on as the next one.
    if (in_.fail() && !in_.eof())
        in_.clear();
    line.assign(buffer);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    ++lineNumber_;
    return eSuccess;
}

int parseHeader(std::string const& line, unsigned lineNumber, CyacdHeader& header)
{
    std::vector<std::uint8_t> bytes;
    if (line.size() % 2 != 0 || !hexBytes(line, 0, lineNumber, bytes) || bytes.size() < kHeaderBytes)
        return eChecksumMismatch;
    header.siliconId = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
                       bytes[3];
    header.siliconRevision = bytes[4];
    header.checksumType = bytes.size() > kHeaderBytes && bytes[5] == eCRCChecksum ? eCRCChecksum : eSumChecksum;
    return eSuccess;
}

int parseRow(std::string const& line, unsigned lineNumber, CyacdRow& row)
{
    if (line.size() < kMinimumRowLine)
        return eInvalidLength;
    if (line[0] != ':')
        return eInvalidCommand;
    if ((line.size() - 1) % 2 != 0)
        return eInvalidLength;
    std::vector<std::uint8_t> bytes;
    if (!hexBytes(line, 1, lineNumber, bytes))
        return eFileError;
    const std::size_t length = bytes.size() >= 5 ? std::size_t(bytes[3]) << 8 | bytes[4] : 0;
    if (bytes.size() < kRowOverhead || bytes.size() != length + kRowOverhead)
        return eInvalidData;
    row.arrayId = bytes[0];
    row.rowNumber = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
    row.data.assign(bytes.begin() + 5, bytes.end() - 1);
    row.checksum = bytes.back();
    return eSuccess;
}

std::optional<std::uint8_t> applicationNumber(std::string const& path)
{
    const std::size_t underscore = path.rfind('_');
    if (underscore == std::string::npos || underscore + 2 >= path.size() || path[underscore + 2] != '.')
        return std::nullopt;
    const int digit = hexDigit(path[underscore + 1]);
    if (digit <= 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(digit);
}

}  // namespace bootflash
