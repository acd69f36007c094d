#pragma once

#include "base/msgpack_support/symbol_registry.hpp"

#include <initializer_list>
#include <memory>
#include <string_view>

namespace vq::odr::models::testing {

// A registry as a handshake with these names leaves it: the first name has id 0.
std::shared_ptr<msgpack_support::symbol_registry> registry_of(std::initializer_list<std::string_view> names);

}  // namespace vq::odr::models::testing
