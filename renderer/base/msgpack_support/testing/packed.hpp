#pragma once

#include <msgpack.hpp>

#include <functional>

// Test helpers: msgpack values as the host link receives them.
namespace vq::msgpack_support::testing {

using test_packer = msgpack::packer<msgpack::sbuffer>;

// What `pack` writes, unpacked again.
inline msgpack::object_handle packed_with(const std::function<void(test_packer&)>& pack)
{
    msgpack::sbuffer buffer;
    test_packer packer(buffer);
    pack(packer);
    return msgpack::unpack(buffer.data(), buffer.size());
}

// `value` packed with its msgpack adaptor and unpacked again.
template <typename T>
msgpack::object_handle packed(const T& value)
{
    return packed_with([&](test_packer& packer) { packer.pack(value); });
}

}  // namespace vq::msgpack_support::testing
