/*
 * Collects written bytes in stream_ and delivers each complete message without its length word, so
 * a frame may arrive in pieces or several in one write.
 */
#include "protocol/host/testing/framed_pipe.hpp"

#include <cstring>

namespace vq::odr::protocol::pmx::testing {

bool framed_pipe::send_message(const std::byte* data, std::size_t size)
{
    stream_.insert(stream_.end(), data, data + size);
    std::size_t offset = 0;
    while (stream_.size() - offset >= 4) {
        const auto* length_bytes = reinterpret_cast<const std::uint8_t*>(stream_.data() + offset);
        // Lowest byte first: 05 01 00 00 gives 5 + 256 = 261.
        const std::uint32_t length = length_bytes[0] | (length_bytes[1] << 8U) | (length_bytes[2] << 16U) |
                                     (static_cast<std::uint32_t>(length_bytes[3]) << 24U);
        // An incomplete frame stays in stream_, length word included, until a later write
        // completes it.
        if (stream_.size() - offset - 4 < length) {
            break;
        }
        const auto first = stream_.begin() + static_cast<std::ptrdiff_t>(offset + 4);
        deliver_(message(first, first + length));
        offset += 4 + length;
    }
    stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

std::function<void(framed_pipe::message)> framed_pipe::direct_to(transport::abstract_message_listener& listener)
{
    // Captures the listener by reference, so it must outlive the returned function.
    return [&listener](message payload) { listener.on_message(payload.data(), payload.size()); };
}

}  // namespace vq::odr::protocol::pmx::testing
