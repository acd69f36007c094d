#include "usbtool/data_file.hpp"

#include "kestrel2/usb/parse_number.hpp"
#include "toolcli/open_failure.hpp"

#include <fmt/ostream.h>

#include <cerrno>
#include <fstream>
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

bool saveDataFile(std::ostream& report, std::string const& path, std::uint8_t const* data, std::size_t count)
{
    errno = 0;
    std::ofstream file(path, std::ios::trunc);
    const int openError = file ? 0 : errno;
    if (file) {
        writeDataFile(file, data, count);
        file.close();
    }
    if (file)
        return true;
    report << "\nError writing data to file '" << path << "'";
    if (openError != 0)
        report << ": " << toolcli::openFailureReason(openError);
    report << std::endl;
    return false;
}

}  // namespace usbtool
