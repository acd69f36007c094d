#pragma once

#include <utility>
#include <variant>

namespace vq::odr::codec {

// Moves alternative T of `value` into `field` when `value` holds it; false
// (and `field` unchanged) otherwise. Used where a property update carries one
// value for fields of several types.
template <typename T, typename Variant>
bool take_alternative(T& field, Variant& value)
{
    T* held = std::get_if<T>(&value);
    if (held == nullptr) {
        return false;
    }
    field = std::move(*held);
    return true;
}

}  // namespace vq::odr::codec
