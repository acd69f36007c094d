/*
 * Guards the message sender, the registry and the pack buffer with one recursive mutex, so
 * replacing the sender or registry from another thread waits for a send in progress.
 */
#include "protocol/host/host_msgpack_sender.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::protocol {

void host_msgpack_sender::set_message_sender(std::unique_ptr<transport::abstract_message_sender> sender)
{
    const std::lock_guard lock(mutex_);
    sender_ = std::move(sender);
}

void host_msgpack_sender::set_symbol_registry(std::shared_ptr<symbol_registry> registry)
{
    const std::lock_guard lock(mutex_);
    registry_ = std::move(registry);
}

std::shared_ptr<symbol_registry> host_msgpack_sender::registry() const
{
    // Returns a shared copy, which keeps the registry alive for the caller even if another one is
    // installed meanwhile.
    const std::lock_guard lock(mutex_);
    return registry_;
}

std::uint32_t host_msgpack_sender::pack_buffer_capacity() const
{
    const std::lock_guard lock(mutex_);
    return buffer_.buffer().capacity();
}

void host_msgpack_sender::write(const msgpack_support::size_prefixed_buffer& frame)
{
    // Takes no lock itself: send and send_by_name already hold the mutex here.
    if (!sender_) {
        spdlog::debug("host_msgpack_sender: no message sender installed, message dropped");
        return;
    }
    sender_->send_message(frame.frame_data(), frame.frame_size());
}

}  // namespace vq::odr::protocol
