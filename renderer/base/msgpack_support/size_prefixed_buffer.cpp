/*
 * Holds one growing malloc block that starts with a 32-bit payload length in the machine's byte
 * order, followed by the payload, so both can be handed on in one piece. The length lives only in
 * the block; without storage it reads as zero. write() grows the block when needed, copies the
 * bytes and then updates the length. clear() resets the length but keeps the memory for reuse.
 */
#include "base/msgpack_support/size_prefixed_buffer.hpp"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace vq::msgpack_support {

namespace {

constexpr std::size_t first_growth = 8192;
constexpr std::size_t four_fold_limit = 0x100000;

}  // namespace

size_prefixed_buffer::size_prefixed_buffer(std::uint32_t room)
{
    if (room == 0) {
        return;
    }
    data_ = static_cast<std::byte*>(std::malloc(std::size_t{room} + length_word_size));
    if (data_ == nullptr) {
        throw std::bad_alloc();
    }
    // write() counts the length word against capacity_, so a fresh buffer takes a little less than
    // `room` bytes before it grows.
    capacity_ = room;
    set_payload_size(0);
}

size_prefixed_buffer::~size_prefixed_buffer()
{
    std::free(data_);
}

size_prefixed_buffer::size_prefixed_buffer(size_prefixed_buffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0))
{
}

size_prefixed_buffer& size_prefixed_buffer::operator=(size_prefixed_buffer&& other) noexcept
{
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

std::uint32_t size_prefixed_buffer::payload_size() const noexcept
{
    if (data_ == nullptr) {
        return 0;
    }
    std::uint32_t size;
    std::memcpy(&size, data_, sizeof size);
    return size;
}

// Needs storage: data_ must not be null.
void size_prefixed_buffer::set_payload_size(std::uint32_t size) noexcept
{
    std::memcpy(data_, &size, sizeof size);
}

payload_view size_prefixed_buffer::payload() const noexcept
{
    const std::uint32_t size = payload_size();
    if (size == 0) {
        return {};
    }
    return {data_ + length_word_size, size};
}

std::size_t size_prefixed_buffer::frame_size() const noexcept
{
    return data_ == nullptr ? 0 : payload_size() + length_word_size;
}

void size_prefixed_buffer::clear() noexcept
{
    if (data_ != nullptr) {
        set_payload_size(0);
    }
}

void size_prefixed_buffer::write(const char* bytes, std::size_t size)
{
    if (bytes == nullptr) {
        return;
    }
    const std::size_t length = payload_size();
    const std::size_t free = capacity_ - length;
    // Tested in two steps, since free - length_word_size would wrap for a buffer without storage,
    // where free is 0.
    if (free < length_word_size || free - length_word_size < size) {
        grow(length, size);
    }
    // `bytes` must not point into this buffer, since grow() may have moved the block.
    std::memcpy(data_ + length_word_size + length, bytes, size);
    set_payload_size(static_cast<std::uint32_t>(length + size));
}

// Growth: 8192 first, then four-fold below 1 MiB and two-fold from there,
// doubled further until the length word, the payload and `size` more bytes
// fit. A step that would overflow the 32-bit capacity takes exactly what is
// needed.
void size_prefixed_buffer::grow(std::size_t length, std::size_t size)
{
    constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    if (size > limit - length_word_size - length) {
        throw std::bad_alloc();
    }
    const std::size_t needed = length_word_size + length + size;
    // From 2^31 on, doubling no longer fits 32 bits, so `needed` is taken and the loop below ends
    // at once.
    const auto doubled = [&](std::size_t c) { return c > limit / 2 ? needed : c * 2; };
    // Successive capacities are 8192, 32768, 131072, 524288, 2097152, 4194304: the step that
    // starts below 1 MiB is still four-fold.
    std::size_t capacity = capacity_ == 0                 ? first_growth
                           : capacity_ < four_fold_limit ? std::size_t{capacity_} * 4
                                                         : doubled(capacity_);
    while (capacity < needed) {
        capacity = doubled(capacity);
    }
    const bool first_block = data_ == nullptr;
    auto* block = static_cast<std::byte*>(std::realloc(data_, capacity));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    // Assigned only after the null check: a failed realloc leaves the old block and its payload
    // intact.
    data_ = block;
    capacity_ = static_cast<std::uint32_t>(capacity);
    if (first_block) {
        set_payload_size(0);
    }
}

}  // namespace vq::msgpack_support
