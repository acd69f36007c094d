#include "toolcli/open_failure.hpp"

#include <cerrno>
#include <cstring>

namespace toolcli {

std::string openFailureReason(int error)
{
    return error == EISDIR ? "is a folder" : std::strerror(error);
}

std::string failedToOpen(std::string_view path, int error)
{
    std::string text = "-> ERROR: failed to open '";
    text.append(path).append("'. (").append(openFailureReason(error)).append(")");
    return text;
}

}  // namespace toolcli
