#pragma once

#include "bootflash/packets.hpp"

#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The bootloadable text file (".cyacd"): a header line with the silicon id,
// its revision and the packets' checksum type, then one line per flash row:
// ':' and hexadecimal digit pairs of the array id, the row number, the data
// length (both big-endian), the data and the row checksum.
namespace bootflash {

struct CyacdHeader {
    std::uint32_t siliconId = 0;
    std::uint8_t siliconRevision = 0;
    ChecksumType checksumType = eSumChecksum;
};

struct CyacdRow {
    std::uint8_t arrayId = 0;
    std::uint16_t rowNumber = 0;
    std::vector<std::uint8_t> data;
    std::uint8_t checksum = 0;
};

class CyacdFile {
public:
    // Lines are read with at most this many characters; a longer line goes
    // on as the next one.
    static constexpr std::size_t kMaxLineLength = 767;

    bool open(std::string const& path);
    // The next line without its trailing carriage returns and line feeds:
    // eSuccess, or eEndOfFile when nothing more is left (also after a last
    // line without a line end), or eFileError without a file.
    int readLine(std::string& line);
    unsigned lineNumber() const { return lineNumber_; }

private:
    std::ifstream in_;
    unsigned lineNumber_ = 0;
};

// eSuccess, or eChecksumMismatch for a header that cannot be read.
int parseHeader(std::string const& line, unsigned lineNumber, CyacdHeader& header);
// eSuccess, eInvalidLength, eInvalidCommand, eInvalidData, or eFileError for
// a character that is not a hexadecimal digit. Bad characters are reported
// on standard error with their line number.
int parseRow(std::string const& line, unsigned lineNumber, CyacdRow& row);

// Checks the whole file before any device is touched: a header of hexadecimal
// digits and at least one row line, each ':' and hexadecimal digits as long as
// its data length says. The count of data bytes of all rows; nothing, with one
// line naming the file and the reason on `errors`, for anything else.
std::optional<std::uint64_t> checkBootloadable(std::string const& path, std::ostream& errors);

// The application slot the file is for: the digit 1..15 after the file
// name's last '_' and before a '.'; nullopt for a single-application file.
std::optional<std::uint8_t> applicationNumber(std::string const& path);

}  // namespace bootflash
