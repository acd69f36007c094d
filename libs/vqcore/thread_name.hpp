#pragma once

#include <string>

namespace vq::thread {

// Names the calling thread, as ps/top and the journal show it. Names longer
// than the kernel's 15 characters are cut to their first 15. Throws
// std::invalid_argument when the system still refuses the name.
void set_name(std::string name);

}  // namespace vq::thread
