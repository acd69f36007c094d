#include "usbtool/data_file.hpp"

#include "kestrel2/usb/parse_number.hpp"

#include <fmt/ostream.h>

#include <string>

namespace usbtool {

bool readDataFile(std::istream& in, std::vector<std::uint8_t>& bytes)
{
    for (std::string word; in >> word;) {
        if (word.starts_with('#') || word.starts_with("--"))
            continue;
        std::uint32_t value = 0;
        if (!VQ::Kestrel2::parseNumber(word.c_str(), value, 0, 0xFF))
            return false;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return in.eof() && !in.bad();
}

void writeDataFile(std::ostream& out, std::uint8_t const* data, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        fmt::print(out, "0x{:02x}{}", data[i], (i + 1) % 16 == 0 ? '\n' : ' ');
    out << '\n';
}

}  // namespace usbtool
