#pragma once

#include <fmt/ostream.h>
#include <msgpack.hpp>

#include <iosfwd>

namespace vq::msgpack_support {

// A msgpack object made printable for log lines and error texts (with
// operator<< or fmt). The object must outlive the wrapper.
struct printable_object {
    explicit printable_object(const msgpack::object& object, bool binary_as_base64 = true) noexcept
        : object(&object), binary_as_base64(binary_as_base64)
    {
    }

    const msgpack::object* object;
    // Set: the text form of write_text (binary data as base64). Clear: the
    // msgpack library's own output, which shows binary data only as their size.
    bool binary_as_base64;
};

std::ostream& operator<<(std::ostream& stream, const printable_object& printable);

}  // namespace vq::msgpack_support

template <>
struct fmt::formatter<vq::msgpack_support::printable_object> : fmt::ostream_formatter {};
