#pragma once

#include <cstddef>
#include <string>

namespace vq::msgpack_support {

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64_encode(const char* data, std::size_t size);

}  // namespace vq::msgpack_support
