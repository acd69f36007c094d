#pragma once

#include <msgpack.hpp>

#include <cstddef>

namespace vq::msgpack_support {

// Limits for unpacking one message of `size` bytes: no array or map may
// announce more elements than the message has bytes to hold them (each element
// takes at least one byte), so a few hostile bytes cannot make the unpacker
// reserve gigabytes for elements that never come.
msgpack::unpack_limit unpack_limit_for(std::size_t size) noexcept;

}  // namespace vq::msgpack_support
