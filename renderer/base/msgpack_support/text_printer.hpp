#pragma once

#include <msgpack.hpp>

#include <iosfwd>

namespace vq::msgpack_support {

// Writes `object` as JSON-like text without any white space: nil as null,
// strings quoted with JSON escapes (bytes of 0x80 and above unchanged), binary
// data as quoted base64, extensions as "EXT(type:<t>,size:<n>)", numbers in
// the stream's current formatting. Nesting is followed with an explicit stack,
// so deep input cannot overflow the call stack. An object of unknown type
// throws msgpack::type_error; stream errors are left in the stream's state,
// and writing stops at the first one.
void write_text(std::ostream& stream, const msgpack::object& object);

}  // namespace vq::msgpack_support
