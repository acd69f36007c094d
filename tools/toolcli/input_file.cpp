#include "toolcli/input_file.hpp"

#include <filesystem>
#include <fstream>

namespace toolcli {

bool checkInputFile(std::string const& path, std::ostream& errors)
{
    std::error_code error;
    if (std::ifstream(path) && !std::filesystem::is_directory(path, error))
        return true;
    errors << "-> ERROR: failed to open '" << path << "'." << std::endl;
    return false;
}

}  // namespace toolcli
