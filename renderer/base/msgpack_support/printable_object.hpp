#pragma once

#include <fmt/ostream.h>
#include <msgpack.hpp>

#include <cstddef>
#include <iosfwd>

namespace vq::msgpack_support {

// A msgpack object made printable for log lines and error texts (with
// operator<< or fmt). The object must outlive the wrapper. Its objects come
// from outside, so the text is cut after max_length characters ("..." marks
// the cut), and a cut text costs no more than its kept part.
struct printable_object {
    static constexpr std::size_t default_max_length = 512;

    explicit printable_object(const msgpack::object& object, bool binary_as_base64 = true,
                              std::size_t max_length = default_max_length) noexcept
        : object(&object), binary_as_base64(binary_as_base64), max_length(max_length)
    {
    }

    const msgpack::object* object;
    // Set: the text form of write_text (binary data as base64). Clear: the
    // msgpack library's own output, which shows binary data only as their size.
    bool binary_as_base64;
    std::size_t max_length;
};

std::ostream& operator<<(std::ostream& stream, const printable_object& printable);

}  // namespace vq::msgpack_support

template <>
struct fmt::formatter<vq::msgpack_support::printable_object> : fmt::ostream_formatter {};
