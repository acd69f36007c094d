#pragma once

#include "base/msgpack_support/size_prefixed_buffer.hpp"

#include <msgpack.hpp>

namespace vq::odr::codec {

// What every record writer appends to: the buffer of one outgoing message.
using record_packer = msgpack::packer<msgpack_support::size_prefixed_buffer>;

}  // namespace vq::odr::codec
