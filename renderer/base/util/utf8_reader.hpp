#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vq::util {

// A walk through a zero-terminated UTF-8 text, one character at a time.
// The owner sets `position` and then calls one of the read functions
// repeatedly; each read clears `code_points` and `last_length` first.
//
// After a read:
// - code_points[0] == 0: the text has ended (or position is null);
// - code_points[0] == -1: invalid or truncated sequence; position stays on it;
// - otherwise code_points holds the character (one to four code points, the
//   rest 0) and position has moved past the last_length bytes it took.
// The reads never throw. A reader belongs to one caller.
struct utf8_reader {
    std::array<std::int32_t, 5> code_points{};
    const char* position = nullptr;
    std::int32_t last_length = 0;

    // One code point.
    void next_code_point();
    // A code point with the combining diacritical marks (U+0300 to U+036F)
    // that follow it, composed into one code point where Unicode has one.
    // Up to three marks take part in the composition; further marks are
    // consumed and dropped.
    void next_composed();
    // One code point, canonically decomposed into up to four code points.
    void next_decomposed();

private:
    // Clears the result and decodes the code point at position into
    // code_points[0]; returns its length in bytes, or 0 when nothing was read.
    int start_read();
};

// Writes the UTF-8 form of one code point (1 to 4 bytes) into the buffer and
// returns its length; 0 for a value that is no Unicode scalar value
// (surrogates, above U+10FFFF).
std::size_t utf8_encode(char32_t code_point, std::array<char, 4>& buffer);

}  // namespace vq::util
