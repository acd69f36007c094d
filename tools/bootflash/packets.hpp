#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The packets of the bootloader host protocol: start byte 0x01, command (or
// status), a 16-bit little-endian data length, the data, a 16-bit checksum
// and end byte 0x17.
namespace bootflash {

enum ChecksumType : std::uint8_t {
    eSumChecksum = 0,  // two's complement of the byte sum, low byte first
    eCRCChecksum = 1,  // CRC-16/X.25, high byte first
};

// Bytes of a packet around its data.
constexpr std::size_t kPacketOverhead = 7;

// The checksum of the bytes before a packet's checksum.
std::uint16_t packetChecksum(ChecksumType type, std::uint8_t const* bytes, std::size_t size);

std::vector<std::uint8_t> buildCommand(ChecksumType type, std::uint8_t command, std::span<std::uint8_t const> data);

// Checks a response read as kPacketOverhead + `expectedData` bytes and
// copies its data: 0, 4 for a packet that does not start with 0x01, has
// another length or does not end with 0x17, or 0x4000 + the status the
// bootloader reported. The response's checksum is not checked.
int parseResponse(std::span<std::uint8_t const> response, std::size_t expectedData, std::vector<std::uint8_t>& data);

}  // namespace bootflash
