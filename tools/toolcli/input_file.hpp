#pragma once

#include <ostream>
#include <string>

namespace toolcli {

// The tools check the files they are to read before they look for devices,
// so that a typing error fails at once and leaves the devices alone. True
// when `path` opens for reading and is no folder; otherwise
// "-> ERROR: failed to open '<path>'." goes to `errors`.
bool checkInputFile(std::string const& path, std::ostream& errors);

}  // namespace toolcli
