#pragma once

#include <utility>

// The setter rule of the view models: store a new value and emit the notify
// signal only when it differs from the stored one.
namespace vq::odr::renderer {

template <class Object, class Value, class Signal>
void store_and_notify(Object* object, Value& field, Value value, Signal changed)
{
    if (field != value) {
        field = std::move(value);
        emit(object->*changed)();
    }
}

}  // namespace vq::odr::renderer
