#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace toolcli {

// Why a file cannot be read.
struct Unreadable {
    int error;           // the errno value; EISDIR for a folder
    std::string reason;  // "is a folder", or the system's text ("Permission denied")
};

// Nothing when `path` opens for reading and is no folder.
std::optional<Unreadable> whyUnreadable(std::string const& path);

// The tools check the files they are to read before they look for devices,
// so that a typing error fails at once and leaves the devices alone. True
// when `path` opens for reading and is no folder; otherwise one line goes to
// `errors`: "-> ERROR: '<path>' is a folder." or
// "-> ERROR: failed to open '<path>'. (<the system's reason>)".
bool checkInputFile(std::string const& path, std::ostream& errors);

}  // namespace toolcli
