#pragma once

#include <string>
#include <string_view>

namespace toolcli {

// Why a file could not be opened, in the system's words: "is a folder" for
// EISDIR, otherwise the text of the errno value ("Permission denied").
std::string openFailureReason(int error);

// "-> ERROR: failed to open '<path>'. (<reason>)", without a line end.
std::string failedToOpen(std::string_view path, int error);

}  // namespace toolcli
