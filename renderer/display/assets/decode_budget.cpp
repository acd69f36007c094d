/*
 * Blocks decoding threads until the byte count kept under the mutex admits their shares.
 */
#include "display/assets/decode_budget.hpp"

#include <algorithm>

namespace vq::odr::renderer {

void DecodeBudget::take(std::uint64_t share)
{
    std::unique_lock lock(mutex_);
    ++waiting_;
    // Clamped because a lone oversized share leaves taken_ above bytes_, where the unsigned
    // difference would wrap.
    returned_.wait(lock, [&] { return taken_ == 0 || share <= bytes_ - std::min(taken_, bytes_); });
    --waiting_;
    taken_ += share;
}

void DecodeBudget::giveBack(std::uint64_t share)
{
    {
        const std::lock_guard lock(mutex_);
        taken_ -= share;
    }
    // Wakes all, since several smaller shares may now fit.
    returned_.notify_all();
}

std::size_t DecodeBudget::waiting() const
{
    const std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace vq::odr::renderer
