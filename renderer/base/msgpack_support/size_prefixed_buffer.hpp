#pragma once

#include <cstddef>
#include <cstdint>

// The buffer that messages are packed into and that the transport sends as
// is: one heap block holding a 4-byte length word (the payload length, in the
// processor's byte order: little-endian on the board) followed by the msgpack
// payload. That is exactly one message frame, so sending needs no copy.
namespace vq::msgpack_support {

// The payload bytes of a buffer (after the length word).
struct payload_view {
    const std::byte* data = nullptr;
    std::size_t size = 0;
};

class size_prefixed_buffer {
public:
    static constexpr std::size_t length_word_size = 4;

    // With `room` 0 the buffer has no storage; otherwise it allocates room for
    // that many bytes plus the length word. Throws std::bad_alloc.
    explicit size_prefixed_buffer(std::uint32_t room);
    ~size_prefixed_buffer();

    size_prefixed_buffer(size_prefixed_buffer&& other) noexcept;
    size_prefixed_buffer& operator=(size_prefixed_buffer&& other) noexcept;
    size_prefixed_buffer(const size_prefixed_buffer&) = delete;
    size_prefixed_buffer& operator=(const size_prefixed_buffer&) = delete;

    // Appends `size` bytes to the payload (the msgpack packer's output
    // operation). A null `bytes` writes nothing. Throws std::bad_alloc when the
    // block cannot grow; the buffer then keeps its old block and content.
    void write(const char* bytes, std::size_t size);

    bool has_storage() const noexcept { return data_ != nullptr; }
    std::uint32_t payload_size() const noexcept;
    payload_view payload() const noexcept;
    // The whole frame: the length word and the payload (null and 0 without storage).
    const std::byte* frame_data() const noexcept { return data_; }
    std::size_t frame_size() const noexcept;
    // Room as recorded: the requested room for a new buffer, the whole block
    // once it has grown.
    std::uint32_t capacity() const noexcept { return capacity_; }

    // Empties the payload and keeps the storage.
    void clear() noexcept;

private:
    void set_payload_size(std::uint32_t size) noexcept;
    void grow(std::size_t length, std::size_t size);

    std::byte* data_ = nullptr;
    std::uint32_t capacity_ = 0;
};

}  // namespace vq::msgpack_support
