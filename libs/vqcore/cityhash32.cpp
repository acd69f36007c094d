/*
 * Computes a 32-bit hash of a byte range, with a separate routine for each size class. The entry
 * point at the end only picks the routine, and its size limits are what keep the fixed-offset
 * loads in the routines inside the input. The three short routines feed their words through mix
 * and end in finalise, while the long one runs three lanes over 20-byte chunks and folds them into
 * one. No state is kept between calls.
 */
#include "vqcore/cityhash32.hpp"

#include <utility>

namespace vq {
namespace {

constexpr std::uint32_t c1 = 0xcc9e2d51;
constexpr std::uint32_t c2 = 0x1b873593;
constexpr std::uint32_t mix_add = 0xe6546b64;

std::uint32_t load32(const char* p) noexcept
{
    // Going through unsigned char keeps bytes of 0x80 and above from sign-extending into the
    // higher bytes, and building the word byte by byte needs no alignment of `p`.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

std::uint32_t rotate_right(std::uint32_t value, int shift) noexcept
{
    // A shift of 0 is handled apart because shifting a 32-bit value left by 32 is undefined.
    return shift == 0 ? value : (value >> shift) | (value << (32 - shift));
}

std::uint32_t byte_swap(std::uint32_t v) noexcept
{
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

// Final avalanche (the 32-bit finaliser of MurmurHash3).
std::uint32_t finalise(std::uint32_t h) noexcept
{
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}

// Scrambles one word as MurmurHash3 does before it is mixed in.
std::uint32_t scramble(std::uint32_t word) noexcept
{
    return rotate_right(word * c1, 17) * c2;
}

// Mixes a scrambled word into the running state `h`.
std::uint32_t mix(std::uint32_t word, std::uint32_t h) noexcept
{
    h ^= scramble(word);
    h = rotate_right(h, 19);
    return h * 5 + mix_add;
}

std::uint32_t hash_up_to_4(const char* s, std::size_t length) noexcept
{
    std::uint32_t b = 0;
    // With no bytes the loop is skipped and `s` is never read, leaving b = 0 and c = 9 to be mixed
    // with the length.
    std::uint32_t c = 9;
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes enter as signed values, as in the reference algorithm.
        const auto v = static_cast<signed char>(s[i]);
        b = b * c1 + static_cast<std::uint32_t>(v);
        c ^= b;
    }
    return finalise(mix(b, mix(static_cast<std::uint32_t>(length), c)));
}

std::uint32_t hash_5_to_12(const char* s, std::size_t length) noexcept
{
    const auto len = static_cast<std::uint32_t>(length);
    // The loads overlap so that every byte is read at each length: length 5 loads at offsets 0, 1
    // and 0, length 12 at 0, 8 and 4.
    std::uint32_t a = len + load32(s);
    std::uint32_t b = len * 5 + load32(s + length - 4);
    std::uint32_t c = 9 + load32(s + ((length >> 1) & 4));
    const std::uint32_t d = len * 5;
    return finalise(mix(c, mix(b, mix(a, d))));
}

std::uint32_t hash_13_to_24(const char* s, std::size_t length) noexcept
{
    // Six overlapping loads cover the whole range: length 13 reads at offsets 2, 4, 5, 6, 0 and 9,
    // length 24 at 8, 4, 16, 12, 0 and 20.
    const std::uint32_t a = load32(s - 4 + (length >> 1));
    const std::uint32_t b = load32(s + 4);
    const std::uint32_t c = load32(s + length - 8);
    const std::uint32_t d = load32(s + (length >> 1));
    const std::uint32_t e = load32(s);
    const std::uint32_t f = load32(s + length - 4);
    const auto h = static_cast<std::uint32_t>(length);
    return finalise(mix(f, mix(e, mix(d, mix(c, mix(b, mix(a, h)))))));
}

std::uint32_t hash_over_24(const char* s, std::size_t length) noexcept
{
    const auto len = static_cast<std::uint32_t>(length);
    std::uint32_t h = len;
    std::uint32_t g = c1 * len;
    std::uint32_t f = g;

    // The last 20 bytes seed the three lanes.
    h = mix(load32(s + length - 4), h);
    h = mix(load32(s + length - 16), h);
    g = mix(load32(s + length - 8), g);
    g = mix(load32(s + length - 12), g);
    f = rotate_right(f + scramble(load32(s + length - 20)), 19) * 5 + mix_add;

    // Then every 20-byte chunk from the start (the last one may overlap the tail).
    for (std::size_t chunks = (length - 1) / 20; chunks != 0; --chunks, s += 20) {
        // The count (length - 1) / 20 leaves 1 to 20 bytes to the tail loads above: length 40
        // gives one chunk plus bytes 20 to 39, length 41 gives two chunks and a tail starting at
        // byte 21.
        const std::uint32_t a0 = scramble(load32(s));
        const std::uint32_t a1 = load32(s + 4);
        const std::uint32_t a2 = scramble(load32(s + 8));
        const std::uint32_t a3 = scramble(load32(s + 12));
        const std::uint32_t a4 = load32(s + 16);
        h = rotate_right(h ^ a0, 18) * 5 + mix_add;
        f = rotate_right(f + a1, 19) * c1;
        g = rotate_right(g + a2, 18) * 5 + mix_add;
        h = rotate_right(h ^ (a3 + a1), 19) * 5 + mix_add;
        g = byte_swap(g ^ a4) * 5;
        h = byte_swap(h + a4 * 5);
        f += a0;
        // Rotate the lanes: (f, h, g) <- (g, f, h).
        std::swap(f, h);
        std::swap(f, g);
    }

    g = rotate_right(rotate_right(g, 11) * c1, 17) * c1;
    f = rotate_right(rotate_right(f, 11) * c1, 17) * c1;
    h = rotate_right(h + g, 19) * 5 + mix_add;
    h = rotate_right(h, 17) * c1;
    h = rotate_right(h + f, 19) * 5 + mix_add;
    h = rotate_right(h, 17) * c1;
    return h;
}

}  // namespace

std::uint32_t cityhash32(const char* data, std::size_t length) noexcept
{
    if (length <= 4) {
        return hash_up_to_4(data, length);
    }
    if (length <= 12) {
        return hash_5_to_12(data, length);
    }
    if (length <= 24) {
        return hash_13_to_24(data, length);
    }
    return hash_over_24(data, length);
}

}  // namespace vq
