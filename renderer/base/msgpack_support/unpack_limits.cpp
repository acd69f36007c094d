/*
 * Turns a message's byte count into unpack limits, counting two bytes for a map pair: 5 bytes
 * allow 5 array elements or 2 pairs.
 */
#include "base/msgpack_support/unpack_limits.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vq::msgpack_support {

msgpack::unpack_limit unpack_limit_for(std::size_t size) noexcept
{
    const auto elements = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
    return msgpack::unpack_limit(/*array=*/elements, /*map=*/elements / 2);
}

}  // namespace vq::msgpack_support
