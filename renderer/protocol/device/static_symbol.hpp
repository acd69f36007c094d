#pragma once

#include "vqcore/symbol.hpp"

#include <cstddef>

namespace vq::odr::protocol {

// The symbol of a string literal, made without copying the text.
template <std::size_t N>
vq::symbol static_symbol(const char (&text)[N])
{
    return vq::symbol::from_static_string(text, N - 1);
}

}  // namespace vq::odr::protocol
