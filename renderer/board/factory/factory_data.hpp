#pragma once

#include <boost/static_string/static_string.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The board's factory data: the coprocessor's 512-byte persistent-data image,
// kept in the first 512 bytes of the factory partition, and the factory serial
// inside it (bytes 288 to 312).
namespace vq::stm32mp1 {

// The 512-byte block; its layout belongs to the coprocessor firmware.
struct factory_data : std::array<std::byte, 512> {};

// 25 ASCII characters.
using factory_serial = boost::static_strings::static_string<25>;
// The serial in groups of five joined by '-'.
using formatted_factory_serial = boost::static_strings::static_string<29>;

// The factory partition (a board path).
std::string factory_partition_path();

// The first 512 bytes of `path` (a shorter file leaves the rest zero); empty
// and logged when the file cannot be opened, read or holds no data.
std::optional<factory_data> loadFirmware(const char* path);

// Patches `length` bytes at `offset` into the block stored at `path` and
// writes the whole block back: device paths in place, other paths through a
// temporary file and a rename. A range that passes the end of the block, or a
// block that exists but cannot be read, is refused without writing.
void set_factory_data(std::uint32_t offset, const std::uint8_t* data, std::uint32_t length, const char* path);

// The serial at bytes 288 to 312; empty (logged) unless all 25 bytes are
// non-zero.
std::optional<factory_serial> extract_factory_serial(const factory_data& block);
std::optional<factory_serial> read_factory_serial(const char* path);

// "12345-12345-12345-12345-12345".
formatted_factory_serial format_factory_serial(const factory_serial& serial);

}  // namespace vq::stm32mp1
