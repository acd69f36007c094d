#pragma once

#include <cstdint>
#include <string>

namespace VQ::Kestrel2 {

// What a model tells about its controller's user interface. The controller
// device keeps it for its models; none of its own operations reads it.
struct ControllerUIConfig {
    std::string name;
    std::uint32_t keyCount = 0;
    std::uint32_t displayCount = 0;
};

}  // namespace VQ::Kestrel2
