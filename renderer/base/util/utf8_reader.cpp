#include "base/util/utf8_reader.hpp"

#include <utf8proc.h>

namespace vq::util {
namespace {

constexpr std::int32_t first_combining_mark = 0x0300;
constexpr std::int32_t last_combining_mark = 0x036F;
// The base character and the marks that take part in composition.
constexpr int max_composed_code_points = 4;
// Room for the canonical decomposition of one code point.
constexpr utf8proc_ssize_t max_decomposed_code_points = 4;

const utf8proc_uint8_t* bytes(const char* text)
{
    return reinterpret_cast<const utf8proc_uint8_t*>(text);
}

// Decodes one code point (reading at most 4 bytes; the text is
// zero-terminated); returns its length in bytes or a negative error.
utf8proc_ssize_t decode(const char* text, std::int32_t& code_point)
{
    return utf8proc_iterate(bytes(text), -1, &code_point);
}

}  // namespace

int utf8_reader::start_read()
{
    code_points.fill(0);
    last_length = 0;
    if (position == nullptr || *position == '\0') {
        return 0;
    }
    const utf8proc_ssize_t length = decode(position, code_points[0]);
    if (length <= 0) {
        code_points[0] = -1;
        return 0;
    }
    return static_cast<int>(length);
}

void utf8_reader::next_code_point()
{
    const int length = start_read();
    if (length == 0) {
        return;
    }
    last_length = length;
    position += length;
}

void utf8_reader::next_composed()
{
    int length = start_read();
    if (length == 0) {
        return;
    }
    int stored = 1;
    for (;;) {
        std::int32_t mark = 0;
        const utf8proc_ssize_t mark_length = decode(position + length, mark);
        if (mark_length <= 0 || mark < first_combining_mark || mark > last_combining_mark) {
            break;
        }
        length += static_cast<int>(mark_length);
        if (stored < max_composed_code_points) {
            code_points[stored++] = mark;
        }
    }
    if (stored > 1 && utf8proc_normalize_utf32(code_points.data(), stored,
                                               static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE)) > 0) {
        for (std::size_t i = 1; i < code_points.size(); ++i) {
            code_points[i] = 0;
        }
    }
    last_length = length;
    position += length;
}

void utf8_reader::next_decomposed()
{
    const int length = start_read();
    if (length == 0) {
        return;
    }
    if (length > 1) {
        const utf8proc_ssize_t count =
            utf8proc_decompose(bytes(position), length, code_points.data(), max_decomposed_code_points,
                               static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STABLE));
        if (count <= 0) {
            return;
        }
    }
    last_length = length;
    position += length;
}

std::size_t utf8_encode(char32_t code_point, std::array<char, 4>& buffer)
{
    if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) {
        return 0;
    }
    return static_cast<std::size_t>(
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(code_point), reinterpret_cast<utf8proc_uint8_t*>(buffer.data())));
}

}  // namespace vq::util
