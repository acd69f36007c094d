/*
 * Lets the callback pack into a temporary size-prefixed buffer and returns a copy of the payload
 * alone, without the size prefix.
 */
#include "models/testing/written.hpp"

namespace vq::odr::models::testing {

bytes written(const std::function<void(codec::record_packer&)>& write)
{
    msgpack_support::size_prefixed_buffer buffer(64);
    codec::record_packer packer(buffer);
    write(packer);
    const auto payload = buffer.payload();
    const auto* data = reinterpret_cast<const std::uint8_t*>(payload.data);
    return {data, data + payload.size};
}

}  // namespace vq::odr::models::testing
