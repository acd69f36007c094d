#pragma once

#include "models/codec/record_packer.hpp"
#include "models/testing/msgpack_literal.hpp"

#include <functional>

namespace vq::odr::models::testing {

// The bytes that `write` appends to a fresh message buffer.
bytes written(const std::function<void(codec::record_packer&)>& write);

}  // namespace vq::odr::models::testing
