#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Intel HEX texts of random data for the tests: data records of up to 16
// bytes that never cross a 64 KiB boundary, an extended linear address
// record wherever the upper address changes, and an end-of-file record.
namespace hex2bin::testing {

struct Segment {
    std::uint32_t address = 0;
    std::uint32_t size = 0;
};

struct GeneratedHex {
    std::string text;
    std::vector<std::uint8_t> memory;  // addresses 0 .. end of the last segment
    std::vector<bool> covered;         // which of them a record fills

    // What VQHex2bin makes of the window offset .. end - 1: the data where a
    // record put some, the fill word elsewhere.
    std::vector<std::uint8_t> expectedImage(std::uint32_t offset, std::uint32_t end) const;
};

GeneratedHex generateHex(const std::vector<Segment>& segments, std::uint32_t seed);

}  // namespace hex2bin::testing
