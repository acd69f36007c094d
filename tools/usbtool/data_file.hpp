#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// The data files of the USB tool: bytes as text, for a write request and from
// a read request.
namespace usbtool {

// Appends the bytes of a data file: white-space separated numbers from 0 to
// 255, decimal or "0x" hexadecimal; a word beginning with '#' or "--" is a
// comment (that word only). False at the first other word, or when the
// stream fails.
bool readDataFile(std::istream& in, std::vector<std::uint8_t>& bytes);

// Writes `count` bytes as "0x" and two hexadecimal digits, 16 to a line.
void writeDataFile(std::ostream& out, std::uint8_t const* data, std::size_t count);

// Creates or truncates the file at `path` and writes the bytes into it as
// writeDataFile does. False when that fails; then an empty line and
// "Error writing data to file '<path>'" go to `report`, followed by ": " and
// the system's reason when the file could not be opened.
bool saveDataFile(std::ostream& report, std::string const& path, std::uint8_t const* data, std::size_t count);

}  // namespace usbtool
