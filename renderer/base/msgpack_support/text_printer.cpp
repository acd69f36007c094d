/*
 * Writes a msgpack object tree as compact text in one loop without recursion. write_text prints
 * scalars through write_scalar and keeps a stack of open_container entries for the arrays and maps
 * it is inside. After each completed element the inner loop writes the separator or closing
 * bracket and picks the next element. A failed stream ends the outer loop, and strings and binary
 * data test the stream as well.
 */
#include "base/msgpack_support/text_printer.hpp"

#include "base/msgpack_support/base64.hpp"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

namespace vq::msgpack_support {
namespace {

void write_string(std::ostream& stream, const msgpack::object_str& str)
{
    stream << '"';
    for (std::uint32_t i = 0; i < str.size && stream; ++i) {
        const auto byte = static_cast<unsigned char>(str.ptr[i]);
        switch (byte) {
        case '"': stream << "\\\""; break;
        case '\\': stream << "\\\\"; break;
        case '/': stream << "\\/"; break;
        case '\b': stream << "\\b"; break;
        case '\f': stream << "\\f"; break;
        case '\n': stream << "\\n"; break;
        case '\r': stream << "\\r"; break;
        case '\t': stream << "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                // Written by hand so that the stream's flags and fill stay as they were.
                static constexpr char hex_digits[] = "0123456789abcdef";
                const char escape[] = {'\\', 'u', '0', '0', hex_digits[byte >> 4], hex_digits[byte & 15]};
                stream.write(escape, sizeof escape);
            } else {
                stream << static_cast<char>(byte);
            }
        }
    }
    stream << '"';
}

// Must stay a multiple of 3: otherwise padding would appear between pieces and the joined text
// would not be valid base64. A full piece of 768 bytes becomes 1024 characters.
constexpr std::uint32_t binary_piece = 3 * 256;

// Writes a value that holds no other values.
void write_scalar(std::ostream& stream, const msgpack::object& object)
{
    switch (object.type) {
    case msgpack::type::NIL: stream << "null"; break;
    case msgpack::type::BOOLEAN: stream << (object.via.boolean ? "true" : "false"); break;
    case msgpack::type::POSITIVE_INTEGER: stream << object.via.u64; break;
    case msgpack::type::NEGATIVE_INTEGER: stream << object.via.i64; break;
    case msgpack::type::FLOAT32: stream << static_cast<double>(static_cast<float>(object.via.f64)); break;
    case msgpack::type::FLOAT64: stream << object.via.f64; break;
    case msgpack::type::STR: write_string(stream, object.via.str); break;
    case msgpack::type::BIN:
        stream << '"';
        // In pieces of whole base64 groups, so that a stream that stops taking
        // text (a bounded one) stops the encoding too.
        for (std::uint32_t done = 0; done < object.via.bin.size && stream; done += binary_piece) {
            stream << base64_encode(object.via.bin.ptr + done, std::min(binary_piece, object.via.bin.size - done));
        }
        stream << '"';
        break;
    case msgpack::type::EXT:
        // The cast makes the type print as a number; as an 8-bit integer it would print as a
        // character.
        stream << "\"EXT(type:" << static_cast<int>(object.via.ext.type())
               << ",size:" << object.via.ext.size << ")\"";
        break;
    default: throw msgpack::type_error();
    }
}

// An array or map being written: which element comes next.
struct open_container {
    // Refers into the caller's object tree, which must stay unchanged while it is written.
    const msgpack::object& container;
    std::uint32_t index = 0;
    bool at_value = false;  // maps: the key of `index` is written, its value is next

    bool is_map() const { return container.type == msgpack::type::MAP; }
    std::uint32_t size() const { return is_map() ? container.via.map.size : container.via.array.size; }
    const msgpack::object& current() const
    {
        if (!is_map()) {
            return container.via.array.ptr[index];
        }
        const msgpack::object_kv& pair = container.via.map.ptr[index];
        return at_value ? pair.val : pair.key;
    }
};

}  // namespace

void write_text(std::ostream& stream, const msgpack::object& object)
{
    std::vector<open_container> open;
    const msgpack::object* next = &object;
    while (next != nullptr && stream) {
        const msgpack::object& value = *next;
        next = nullptr;
        if (value.type == msgpack::type::ARRAY || value.type == msgpack::type::MAP) {
            const bool is_map = value.type == msgpack::type::MAP;
            stream << (is_map ? '{' : '[');
            if ((is_map ? value.via.map.size : value.via.array.size) != 0) {
                // current() returns a reference into the object tree, not into the vector, so
                // `next` stays valid when `open` grows. Empty containers are not pushed, because
                // current() needs an element at `index`.
                next = &open.emplace_back(open_container{value}).current();
                continue;
            }
            stream << (is_map ? '}' : ']');
        } else {
            write_scalar(stream, value);
        }

        // One element is complete: move on in the innermost open container,
        // closing every container that has no more elements.
        while (next == nullptr && !open.empty()) {
            open_container& innermost = open.back();
            // A map entry passes here twice. For {"k":1}, the finished key leads to ':' and the
            // value; the finished value then clears at_value and advances the index.
            if (innermost.is_map() && !innermost.at_value) {
                stream << ':';
                innermost.at_value = true;
                next = &innermost.current();
                continue;
            }
            innermost.at_value = false;
            if (++innermost.index < innermost.size()) {
                stream << ',';
                next = &innermost.current();
            } else {
                stream << (innermost.is_map() ? '}' : ']');
                // The closed container is itself a finished element of its parent, so the loop
                // goes on with `next` still null. This closes "]]" in one run.
                open.pop_back();
            }
        }
    }
}

}  // namespace vq::msgpack_support
