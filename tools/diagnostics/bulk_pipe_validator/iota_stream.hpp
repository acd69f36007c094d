#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

// The test stream of the host-data pipes: consecutive unsigned 32-bit values,
// little-endian, from 0 upwards, with no framing, cut into blocks of any length.
namespace vq::diagnostics {

// The block lengths of the writer: a 32-bit Mersenne Twister with its default
// seed, mapped onto [minimum, maximum] by multiplying and rejecting, so that
// every run with the same limits draws the same lengths.
class transfer_length_generator {
public:
    transfer_length_generator(std::uint32_t minimum, std::uint32_t maximum);

    std::uint32_t next();

private:
    std::mt19937 engine_;
    std::uint32_t minimum_;
    std::uint32_t range_;  // maximum - minimum + 1; 0 for the whole 32-bit range
};

// The blocks the writer sends: the next values of the stream, as many as the
// length generator draws.
class iota_block_source {
public:
    // minimum <= maximum <= 2^29 - 1; `first_value` is 0 except in tests.
    iota_block_source(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t first_value = 0);

    // The next block, valid until the next call; nothing once the next value
    // is no longer below 2^32 - 1 - maximum.
    std::optional<std::span<const std::byte>> next_block();

private:
    transfer_length_generator lengths_;
    std::uint32_t maximum_;
    std::uint32_t next_value_;
    std::vector<std::byte> block_;
};

// Stores `value` little-endian at `bytes`.
void store_little_endian(std::uint32_t value, std::byte* bytes);
std::uint32_t load_little_endian(const std::byte* bytes);

}  // namespace vq::diagnostics
