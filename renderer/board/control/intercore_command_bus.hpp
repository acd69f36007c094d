#pragma once

#include <cstddef>
#include <span>

namespace vq::odr::renderer {

// Writes control frames to the coprocessor.
class STMIntercoreCommandBus {
public:
    virtual ~STMIntercoreCommandBus() = default;

    // Writes one whole frame on the calling thread; a frame of more than 496
    // bytes leaves as several rpmsg messages with nothing else between them.
    // A failure is logged and the frame lost. Any thread.
    virtual void write(std::span<const std::byte> frame) = 0;
};

}  // namespace vq::odr::renderer
