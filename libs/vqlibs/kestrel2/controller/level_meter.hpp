#pragma once

#include <cstdint>

namespace VQ::Kestrel2::Interfaces {

// Level meters of a controller.
class LevelMeter {
public:
    virtual ~LevelMeter() = default;

    virtual std::uint32_t meterCount() = 0;
    virtual bool setLevel(std::uint32_t meter, bool overload, float level) = 0;
};

}  // namespace VQ::Kestrel2::Interfaces
