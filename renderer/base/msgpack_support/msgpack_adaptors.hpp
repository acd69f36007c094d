#pragma once

#include "vqcore/symbol.hpp"

#include <boost/uuid/uuid.hpp>
#include <msgpack.hpp>

#include <chrono>

// The renderer's own types as msgpack values. Each conversion reads one
// msgpack::object and throws msgpack::type_error when the object has the
// wrong type, as the library's own adaptors do.
namespace vq {

// A duration that travels as a count of nanoseconds and is kept as
// milliseconds (truncated towards zero).
struct milliseconds_from_nanoseconds : std::chrono::milliseconds {
    using std::chrono::milliseconds::milliseconds;
    milliseconds_from_nanoseconds() = default;
};

}  // namespace vq

namespace msgpack {
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {
namespace adaptor {

// STR or BIN: the symbol of its bytes (no registry involved; see
// registered_symbol.hpp for names that may travel as ids).
template <>
struct convert<vq::symbol> {
    const msgpack::object& operator()(const msgpack::object& o, vq::symbol& v) const;
};

// BIN of exactly 16 bytes, or STR holding nothing but the UUID's text form.
template <>
struct convert<boost::uuids::uuid> {
    const msgpack::object& operator()(const msgpack::object& o, boost::uuids::uuid& v) const;
};

// A signed 64-bit count of nanoseconds.
template <>
struct convert<vq::milliseconds_from_nanoseconds> {
    const msgpack::object& operator()(const msgpack::object& o,
                                      vq::milliseconds_from_nanoseconds& v) const;
};

}  // namespace adaptor
}  // MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS)
}  // namespace msgpack
