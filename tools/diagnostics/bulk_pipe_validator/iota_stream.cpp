#include "diagnostics/bulk_pipe_validator/iota_stream.hpp"

#include <limits>

namespace vq::diagnostics {

transfer_length_generator::transfer_length_generator(std::uint32_t minimum, std::uint32_t maximum)
    : minimum_(minimum), range_(maximum - minimum + 1)
{
}

std::uint32_t transfer_length_generator::next()
{
    const auto draw = static_cast<std::uint32_t>(engine_());
    if (range_ == 0) {
        return draw;
    }
    // The low half of draw * range falls below the threshold for the few
    // draws that would make some lengths likelier than others.
    const std::uint32_t threshold = (0U - range_) % range_;
    std::uint64_t product = std::uint64_t{draw} * range_;
    while (static_cast<std::uint32_t>(product) < threshold) {
        product = std::uint64_t{static_cast<std::uint32_t>(engine_())} * range_;
    }
    return minimum_ + static_cast<std::uint32_t>(product >> 32);
}

iota_block_source::iota_block_source(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t first_value)
    : lengths_(minimum, maximum), maximum_(maximum), next_value_(first_value),
      block_(std::size_t{maximum} * sizeof(std::uint32_t))
{
}

std::optional<std::span<const std::byte>> iota_block_source::next_block()
{
    if (next_value_ >= std::numeric_limits<std::uint32_t>::max() - maximum_) {
        return std::nullopt;
    }
    const std::uint32_t count = lengths_.next();
    for (std::uint32_t i = 0; i < count; ++i) {
        store_little_endian(next_value_++, block_.data() + std::size_t{i} * sizeof(std::uint32_t));
    }
    return std::span<const std::byte>(block_.data(), std::size_t{count} * sizeof(std::uint32_t));
}

void store_little_endian(std::uint32_t value, std::byte* bytes)
{
    for (std::size_t i = 0; i < sizeof value; ++i) {
        bytes[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFFU);
    }
}

std::uint32_t load_little_endian(const std::byte* bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof value; ++i) {
        value |= std::uint32_t{std::to_integer<std::uint8_t>(bytes[i])} << (8 * i);
    }
    return value;
}

}  // namespace vq::diagnostics
