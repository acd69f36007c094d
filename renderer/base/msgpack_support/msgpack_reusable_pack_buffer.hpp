#pragma once

#include "base/msgpack_support/size_prefixed_buffer.hpp"

#include <cstddef>
#include <new>
#include <utility>

// A pack buffer kept from one message to the next, so that packing a message
// allocates nothing once the buffer has grown to the usual message size. A
// message of `Limit` bytes or more gives its memory back at once.
namespace vq::msgpack_support {

template <typename Buffer, std::size_t Limit>
class msgpack_reusable_pack_buffer {
public:
    static constexpr std::uint32_t initial_room = 8192;

    msgpack_reusable_pack_buffer() : buffer_(initial_room) {}

    // Packs one message with pack(Buffer&) and hands it to send(const Buffer&).
    // When the buffer is already in use further up this call stack (a message
    // sent from inside a send), a temporary buffer takes this message instead.
    template <typename Pack, typename Send>
    void pack_and_send(Pack&& pack, Send&& send)
    {
        if (in_use_) {
            Buffer temporary(initial_room);
            pack(temporary);
            send(std::as_const(temporary));
            return;
        }
        in_use_ = true;
        const release_on_exit release{*this};
        pack(buffer_);
        send(std::as_const(buffer_));
    }

    bool in_use() const noexcept { return in_use_; }
    const Buffer& buffer() const noexcept { return buffer_; }

private:
    struct release_on_exit {
        msgpack_reusable_pack_buffer& owner;
        ~release_on_exit() { owner.release(); }
    };

    // Runs on every exit, also when packing or sending throws, so it must not
    // throw itself: when the fresh block cannot be had, the buffer is left
    // without storage and grows again on its next write.
    void release() noexcept
    {
        if (buffer_.has_storage()) {
            if (buffer_.payload_size() >= Limit) {
                buffer_ = Buffer(0);
                try {
                    buffer_ = Buffer(initial_room);
                } catch (const std::bad_alloc&) {
                }
            } else {
                buffer_.clear();
            }
        }
        in_use_ = false;
    }

    Buffer buffer_;
    bool in_use_ = false;
};

using reusable_size_prefixed_buffer = msgpack_reusable_pack_buffer<size_prefixed_buffer, 1048576>;

}  // namespace vq::msgpack_support
